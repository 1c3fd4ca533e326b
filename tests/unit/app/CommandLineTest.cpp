#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using A = TCommandAction;

struct TCase {
  std::vector<std::string> Args;
  A Action;
  std::optional<std::string> Images;
  bool FullScreen;
  std::string Error;  // caError only
};

const TCase kCases[] = {
    {{}, A::caRun, std::nullopt, false, ""},
    {{"--images", "pics"}, A::caRun, "pics", false, ""},
    {{"--images=pics"}, A::caRun, "pics", false, ""},
    {{"--images", "--fullscreen"}, A::caRun, "--fullscreen", false, ""},  // the argument is taken as it is
    {{"--fullscreen"}, A::caRun, std::nullopt, true, ""},
    {{"--fullscreen", "--images", "a b"}, A::caRun, "a b", true, ""},
    {{"--full"}, A::caRun, std::nullopt, true, ""},  // an unambiguous prefix, as GNU programs take it
    // Repeated: the last folder counts; a repeated switch is harmless.
    {{"--images", "a", "--images", "b"}, A::caRun, "b", false, ""},
    {{"--fullscreen", "--fullscreen"}, A::caRun, std::nullopt, true, ""},
    {{"--help"}, A::caHelp, std::nullopt, false, ""},
    {{"--version"}, A::caVersion, std::nullopt, false, ""},
    {{"--help", "--bogus"}, A::caHelp, std::nullopt, false, ""},
    // The version takes nothing after it: a word there was meant for something else.
    {{"--version", "--help"}, A::caError, std::nullopt, false, "unexpected argument '--help'"},
    {{"--version", "extra"}, A::caError, std::nullopt, false, "unexpected argument 'extra'"},
    {{"--fullscreen", "--version"}, A::caVersion, std::nullopt, true, ""},
    {{"--bogus", "--help"}, A::caError, std::nullopt, false, "unknown option '--bogus'"},
    {{"--"}, A::caRun, std::nullopt, false, ""},
    {{"--fullscreen", "--"}, A::caRun, std::nullopt, true, ""},
    {{"--", "--help"}, A::caError, std::nullopt, false, "unexpected argument '--help'"},
    {{"pics"}, A::caError, std::nullopt, false, "unexpected argument 'pics'"},
    {{"pics", "--help"}, A::caError, std::nullopt, false, "unexpected argument 'pics'"},
    {{"--images"}, A::caError, std::nullopt, false, "option '--images' needs an argument"},
    {{"--images="}, A::caError, std::nullopt, false, "option '--images' needs a folder"},
    {{"--images", ""}, A::caError, std::nullopt, false, "option '--images' needs a folder"},
    {{"--fullscreen=yes"}, A::caError, std::nullopt, false, "option '--fullscreen' takes no argument"},
    {{"--help=1"}, A::caError, std::nullopt, false, "option '--help' takes no argument"},
    {{"-f"}, A::caError, std::nullopt, false, "unknown option '-f'"},
    {{"-"}, A::caError, std::nullopt, false, "unexpected argument '-'"},
    {{"--fullscreens"}, A::caError, std::nullopt, false, "unknown option '--fullscreens'"},
};

TEST(CommandLine, EachOptionItsArgumentsAndItsMistakes) {
  for (const TCase& c : kCases) {
    std::string shown;
    for (const std::string& a : c.Args) shown += "[" + a + "] ";
    SCOPED_TRACE(shown);
    const TCommandLine got = ParseCommandLine(c.Args);
    EXPECT_EQ(got.Action, c.Action);
    EXPECT_EQ(got.Error, c.Error);
    if (c.Action != A::caError) {
      EXPECT_EQ(got.Images, c.Images);
      EXPECT_EQ(got.FullScreen, c.FullScreen);
    }
  }
}

TEST(CommandLine, ScaleTakesAPlainNumberFromOneToEight) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"1", 1.0},     {"1.5", 1.5},  {"2", 2.0},   {"8", 8.0},     {"1.25", 1.25}, {"02.50", 2.5}, {"3.", 3.0},
      {"0.5", {}},    {"0", {}},     {"8.01", {}}, {"-2", {}},     {"1,5", {}},    {"2x", {}},     {"nan", {}},
      {"inf", {}},    {"1e1", {}},   {".", {}},    {" 2", {}},     {"", {}},       {"1.5.1", {}},
  };
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(std::string("--scale '") + text + "'");
    const TCommandLine got = ParseCommandLine({"--scale", text});
    if (want) {
      EXPECT_EQ(got.Action, A::caRun) << got.Error;
      EXPECT_EQ(got.Scale, want);
    } else {
      EXPECT_EQ(got.Action, A::caError);
      EXPECT_EQ(got.Error, std::string("option '--scale' needs a number from 1 to 8, not '") + text + "'");
    }
  }
  EXPECT_EQ(ParseCommandLine({"--fullscreen", "--scale=1"}).Scale, 1.0);
  EXPECT_EQ(ParseCommandLine({}).Scale, std::nullopt);
  EXPECT_EQ(ParseCommandLine({"--scale"}).Error, "option '--scale' needs an argument");
}

TEST(CommandLine, ReadingTwiceGivesTheSameResult) {
  // getopt keeps its place between calls; each reading starts afresh.
  EXPECT_EQ(ParseCommandLine({"--bogus"}).Action, A::caError);
  EXPECT_EQ(ParseCommandLine({"--fullscreen"}).FullScreen, true);
  EXPECT_EQ(ParseCommandLine({"--images", "x"}).Images, "x");
}

TEST(CommandLine, HelpNamesTheOptionsAndTheFoldersInTheirOrder) {
  const std::string help = HelpText({{TPictureSource::psBesideProgram, "/opt/pb/bin/images"},
                                     {TPictureSource::psUser, "/home/u/.local/share/picture-board/images"},
                                     {TPictureSource::psInstalled, "/opt/pb/share/picture-board/images"}});
  for (const char* option : {"--images DIR", "--fullscreen", "--scale S", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
  const size_t beside = help.find("1. /opt/pb/bin/images");
  const size_t user = help.find("2. /home/u/.local/share/picture-board/images");
  const size_t installed = help.find("3. /opt/pb/share/picture-board/images");
  ASSERT_NE(beside, std::string::npos) << help;
  ASSERT_NE(user, std::string::npos) << help;
  ASSERT_NE(installed, std::string::npos) << help;
  EXPECT_LT(beside, user);
  EXPECT_LT(user, installed);
  EXPECT_EQ(VersionText().rfind("picture-board ", 0), 0u);
  EXPECT_EQ(UsageText().rfind("Usage: picture-board ", 0), 0u);
}

}  // namespace
