#include "pack/Utf8Names.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// What reaches the terminal of a name: nothing it would act on, and nothing lost.
TEST(Utf8Names, PrintableShowsControlsAndBrokenBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"cat.jpg", "cat.jpg"},
      {"котка_3.JPG", "котка_3.JPG"},                      // Cyrillic stays as it is
      {"\x1b]0;owned\x07.png", "\\e]0;owned\\x07.png"},  // a title change
      {"two\nlines.png", "two\\nlines.png"},
      {"a\tb\rc", "a\\tb\\rc"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b" "31m", "csi\\u009b31m"},             // C1 in UTF-8: the terminal's CSI
      {"nbsp\xc2\xa0ok", "nbsp\xc2\xa0ok"},              // the first code point after C1 is plain
      {"latin1 caf\xe9.jpg", "latin1 caf\\xe9.jpg"},       // not UTF-8
      {"cut \xd0", "cut \\xd0"},                          // a sequence cut short
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"real \xef\xbf\xbd", "real \xef\xbf\xbd"},          // U+FFFD itself is a character
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"back\\slash", "back\\slash"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(Printable(text), shown) << shown;
}

TEST(Utf8Names, ShellQuoteGivesAWordTheShellReadsBackExactly) {
  const std::pair<std::string, std::string> cases[] = {
      {"/tmp/снимки", "'/tmp/снимки'"},
      {"", "''"},
      // Controls and broken bytes as the shell's escapes, so the command is safe to show and to copy.
      {"/tmp/a\x1b[2Jb", "$'/tmp/a\\x1b[2Jb'"},
      {"/tmp/it's\nnew", "$'/tmp/it\\'s\\x0anew'"},
      {"/tmp/c\xc2\x9b\xff\\", "$'/tmp/c\\xc2\\x9b\\xff\\\\'"},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(ShellQuote(text), quoted) << quoted;
}

TEST(Utf8Names, FoldCaseLowersTheLettersOfNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"CAT.WAV", "cat.wav"},
      {"КОТКА Ёж Ѓ", "котка ёж ѓ"},
      {"ÉLÈVE ÆØÅ ×", "élève æøå ×"},  // the multiplication sign has no case
      {"ŁÓDŹ Ÿ", "łódź ÿ"},
      {"ΆΣΤΡΟ", "άστρο"},
      {"Ѣ Ґ Ӂ", "ѣ ґ ӂ"},
      {"bad \xff X", "bad \xff x"},
      {"123_-.", "123_-."},
  };
  for (const auto& [text, folded] : cases) EXPECT_EQ(FoldCase(text), folded) << text;
}

TEST(Utf8Names, HasLetterInAnyAlphabet) {
  const std::pair<std::string, bool> cases[] = {
      {"cat", true},   {"котка", true}, {"猫", true},    {"ΑΒ", true},     {"é", true},
      {"", false},     {"2023 06", false}, {"() [] .", false}, {"× ÷ №", false}, {"🐱", false},
      {"\xff\xfe", false},
  };
  for (const auto& [text, letter] : cases) EXPECT_EQ(HasLetter(text), letter) << text;
}

}  // namespace
