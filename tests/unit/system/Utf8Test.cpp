#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/AccelPrefix.h"
#include "platform/system/Utf8.h"

namespace {

std::vector<char32_t> Decode(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
  return out;
}

constexpr char32_t R = kReplacementChar;

}  // namespace

TEST(Utf8, ValidAndMalformedSequences) {
  struct Row {
    std::string bytes;
    std::vector<char32_t> expected;
  };
  const Row rows[] = {
      {"", {}},
      {"az", {'a', 'z'}},
      {std::string("a\0b", 3), {'a', 0, 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC", {0x20AC}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
      {"\xFF", {R}},
      {"\x80\xBF", {R, R}},              // stray continuation bytes
      {"\xC3", {R}},                     // cut short at the end
      {"a\xC3z", {'a', R, 'z'}},         // the byte that broke it starts over
      {"\xE2\x82", {R}},                 // two of three bytes, one replacement
      {"\xE2\x82z", {R, 'z'}},
      {"\xC0\xAF", {R, R}},              // overlong
      {"\xE0\x9F\xBF", {R, R, R}},       // overlong three-byte form
      {"\xED\xA0\x80", {R, R, R}},       // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // beyond U+10FFFF
      {"\xF5\x80", {R, R}},
  };
  for (const Row& r : rows) EXPECT_EQ(Decode(r.bytes), r.expected) << ::testing::PrintToString(r.bytes);
}

TEST(AccelPrefix, TextAsDrawnAndTheMarkedCharacter) {
  struct Row {
    std::string caption;
    std::string text;
    int index;
    char32_t accel;
  };
  const Row rows[] = {
      {"", "", -1, 0},
      {"Open", "Open", -1, 0},
      {"&Open", "Open", 0, 'O'},
      {"Op&en", "Open", 2, 'e'},
      {"&&Open", "&Open", -1, 0},
      {"A&&B", "A&B", -1, 0},
      {"&&&&", "&&", -1, 0},
      // The last mark counts.
      {"&A&B", "AB", 1, 'B'},
      // A lone ampersand at the end marks nothing and is not drawn.
      {"Open&", "Open", -1, 0},
      {"&", "", -1, 0},
      {"&A&", "A", 0, 'A'},
      {"&&&", "&", -1, 0},
      {"&&&x", "&x", 1, 'x'},
      {"&&x&y", "&xy", 2, 'y'},
      {"& x", " x", 0, ' '},
      // Places count code points, not bytes.
      {"\xC3\xA9&t\xC3\xA9", "\xC3\xA9t\xC3\xA9", 1, 't'},
      {"&\xD0\x94", "\xD0\x94", 0, 0x414},
      // A malformed byte is one character; removing a mark does not join it to what follows.
      {"\xFF&x", "\xEF\xBF\xBDx", 1, 'x'},
      {"\xC3&\xA9", "\xEF\xBF\xBD\xEF\xBF\xBD", 1, R},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.caption));
    const TAccelCaption got = ParseAccelPrefixes(r.caption);
    EXPECT_EQ(got.Text, r.text);
    EXPECT_EQ(got.AccelIndex, r.index);
    if (r.index < 0) continue;
    EXPECT_EQ(got.Accel, r.accel);
    // The index is a place in the text as the drawing reads it.
    const std::vector<char32_t> drawn = Decode(got.Text);
    ASSERT_LT(static_cast<size_t>(r.index), drawn.size());
    EXPECT_EQ(drawn[static_cast<size_t>(r.index)], r.accel);
  }
}
