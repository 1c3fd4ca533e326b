#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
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
    {{"--version", "--help"}, A::caVersion, std::nullopt, false, ""},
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
  for (const char* option : {"--images DIR", "--fullscreen", "--help", "--version"})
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
