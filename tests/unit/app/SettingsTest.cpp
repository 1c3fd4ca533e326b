#include "app/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/Environment.h"

namespace {

TEST(Settings, EachKeyItsValuesAndItsMistakes) {
  const char* text =
      "# the settings of the red room\n"
      "\n"
      "scan = auto\n"
      "  scan-time=0.5  \n"
      "switch-keys = 1,f2:right\n"
      "accept = 0.25\r\n"
      "debounce = 1\n"
      "scan-speak = yes\n"
      "dwell = 2\n"
      "dwell-radius = 35\n"
      "hold = 0.4\n"
      "lock = on\n"
      "quiet = true\n"
      "raise = 1\n"
      "remember = no\n"
      "fullscreen = off\n"
      "scale = 1.5\n"
      // From here on, each line is wrong and leaves the options as they were.
      "scan = sideways\n"
      "scan-time = 0.1\n"
      "dwell = 11\n"
      "dwell-radius = 2.5\n"
      "switch-keys = space:space\n"
      "switch-keys = home\n"
      "switch-keys = f11\n"
      "lock = maybe\n"
      "colour = red\n"
      "just words\n"
      "images = pictures\n"
      "scale = 9\n";
  TBoardOptions o;
  std::vector<std::string> mistakes;
  ApplySettingsText(o, text, mistakes, "settings");
  EXPECT_EQ(o.Scan, TScanMode::Auto);
  EXPECT_DOUBLE_EQ(o.ScanTime, 0.5);
  EXPECT_EQ(o.SelectKeys, (std::vector<uint16_t>{'1', VK_F2}));
  EXPECT_EQ(o.MoveKeys, (std::vector<uint16_t>{VK_RIGHT}));
  EXPECT_DOUBLE_EQ(o.Accept, 0.25);
  EXPECT_EQ(o.Debounce, 1.0);
  EXPECT_TRUE(o.ScanSpeak);
  EXPECT_EQ(o.Dwell, 2.0);
  EXPECT_EQ(o.DwellRadius, 35);
  EXPECT_DOUBLE_EQ(o.Hold, 0.4);
  EXPECT_TRUE(o.Lock);
  EXPECT_TRUE(o.Quiet);
  EXPECT_TRUE(o.Raise);
  EXPECT_FALSE(o.Remember);
  EXPECT_FALSE(o.FullScreen);
  EXPECT_EQ(o.Scale, 1.5);
  EXPECT_FALSE(o.Images);
  const std::vector<std::string> want = {
      "settings:18: option 'scan' needs auto, step or off, not 'sideways'",
      "settings:19: option 'scan-time' needs seconds from 0.3 to 10, not '0.1'",
      "settings:20: option 'dwell' needs seconds from 0.3 to 10, not '11'",
      "settings:21: option 'dwell-radius' needs a whole number from 1 to 200, not '2.5'",
      "settings:22: option 'switch-keys' needs keys to select, then ':' and keys to move, such as 'space,enter:tab', not 'space:space'",
      "settings:23: option 'switch-keys' needs keys to select, then ':' and keys to move, such as 'space,enter:tab', not 'home'",
      "settings:24: option 'switch-keys' needs keys to select, then ':' and keys to move, such as 'space,enter:tab', not 'f11'",
      "settings:25: option 'lock' needs yes or no, not 'maybe'",
      "settings:26: unknown option 'colour'",
      "settings:27: 'just words' is not 'key = value'",
      "settings:28: option 'images' needs a folder's whole path, not 'pictures'",
      "settings:29: option 'scale' needs a number from 1 to 8, not '9'",
  };
  EXPECT_EQ(mistakes, want);
}

TEST(Settings, TheCommandLineWinsOverTheFile) {
  TBoardOptions file;
  std::vector<std::string> mistakes;
  ApplySettingsText(file, "scan = step\nscan-time = 3\nlock = yes\ndwell = 1\n", mistakes, "s");
  ASSERT_TRUE(mistakes.empty());
  const TCommandLine c = ParseCommandLine({"--scan", "auto", "--switch-keys", "a"}, file);
  ASSERT_EQ(c.Action, TCommandAction::caRun) << c.Error;
  EXPECT_EQ(c.Scan, TScanMode::Auto);
  EXPECT_DOUBLE_EQ(c.ScanTime, 3);  // from the file: the command line did not say
  EXPECT_TRUE(c.Lock);
  EXPECT_EQ(c.Dwell, 1.0);
  // Only the keys that select were named: the move keys stay.
  EXPECT_EQ(c.SelectKeys, (std::vector<uint16_t>{'A'}));
  EXPECT_EQ(c.MoveKeys, (std::vector<uint16_t>{VK_TAB}));
}

TEST(Settings, TheNewOptionsOnTheCommandLine) {
  const struct {
    std::vector<std::string> Args;
    std::string Error;
  } cases[] = {
      {{"--scan", "step", "--scan-time", "10", "--accept", "5", "--debounce", "0", "--hold", "0"}, ""},
      {{"--scan-speak", "--dwell", "0.3", "--dwell-radius", "200"}, ""},
      {{"--scan"}, "option '--scan' needs an argument"},
      {{"--scan", "fast"}, "option '--scan' needs auto, step or off, not 'fast'"},
      {{"--scan-time", "11"}, "option '--scan-time' needs seconds from 0.3 to 10, not '11'"},
      {{"--accept", "-1"}, "option '--accept' needs seconds from 0 to 5, not '-1'"},
      {{"--hold", "5.5"}, "option '--hold' needs seconds from 0 to 5, not '5.5'"},
      {{"--dwell-radius", "0"}, "option '--dwell-radius' needs a whole number from 1 to 200, not '0'"},
      {{"--scan-speak=yes"}, "option '--scan-speak' takes no argument"},
      {{"--switch-keys", "space,,tab"},
       "option '--switch-keys' needs keys to select, then ':' and keys to move, such as 'space,enter:tab', not 'space,,tab'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    const TCommandLine got = ParseCommandLine(c.Args);
    EXPECT_EQ(got.Error, c.Error);
    EXPECT_EQ(got.Action, c.Error.empty() ? TCommandAction::caRun : TCommandAction::caError);
  }
}

TEST(Settings, TheFileIsOptionalBoundedAndNeverWaitedOn) {
  const std::filesystem::path dir = testenv::NewTempFolder("settings");
  const std::string folder = dir.string();
  std::vector<std::string> mistakes;
  // No file: the defaults, and nothing to say.
  TBoardOptions o = LoadSettings(folder + "/none", mistakes);
  EXPECT_TRUE(mistakes.empty());
  EXPECT_EQ(o.Scan, TScanMode::Off);
  // A file too large to be settings is refused without being read.
  {
    std::ofstream big(folder + "/big", std::ios::binary);
    big << "scan = auto\n" << std::string(kMaxSettingsBytes, '#');
  }
  o = LoadSettings(folder + "/big", mistakes);
  EXPECT_EQ(o.Scan, TScanMode::Off);
  ASSERT_EQ(mistakes.size(), 1u);
  EXPECT_NE(mistakes[0].find("the settings were not read"), std::string::npos) << mistakes[0];
  // A folder where the file should be.
  mistakes.clear();
  o = LoadSettings(folder, mistakes);
  EXPECT_EQ(mistakes.size(), 1u);
  // A readable one, written by a Windows editor with its mark.
  mistakes.clear();
  {
    std::ofstream good(folder + "/settings", std::ios::binary);
    good << "\xEF\xBB\xBFscan = step\r\nhold = 1\r\n";
  }
  o = LoadSettings(folder + "/settings", mistakes);
  EXPECT_TRUE(mistakes.empty());
  EXPECT_EQ(o.Scan, TScanMode::Step);
  EXPECT_DOUBLE_EQ(o.Hold, 1);
  std::filesystem::remove_all(dir);
}

TEST(Settings, AFileOfGarbageIsNotPrintedWhole) {
  // A picture saved under the settings' name: many bad lines, some of them long.
  std::string text;
  std::string cyrillic;
  for (int i = 0; i < 100; ++i) cyrillic += "\xD0\xB4";
  text += "scan = " + cyrillic + "\n";  // the cut falls inside a character: it goes back to the one before
  for (int i = 0; i < 25; ++i) text += "scan = " + std::string(500, 'x') + "\n";
  TBoardOptions o;
  std::vector<std::string> mistakes;
  ApplySettingsText(o, text, mistakes, "s");
  ASSERT_EQ(mistakes.size(), 26u);
  const std::vector<std::string> shown = MistakesToShow(mistakes);
  ASSERT_EQ(shown.size(), kShownMistakes + 1);
  const std::string prefix = "s:1: option 'scan' needs auto, step or off, not '";
  ASSERT_EQ(shown[0].rfind(prefix, 0), 0u);
  EXPECT_EQ(shown[0].size() % 2, (prefix.size() + 3) % 2) << "a character cut in two";
  EXPECT_EQ(shown[0].substr(shown[0].size() - 5), "\xD0\xB4...");
  for (size_t i = 1; i < kShownMistakes; ++i) EXPECT_EQ(shown[i].size(), kShownMistakeBytes + 3);
  EXPECT_EQ(shown.back(), "and 16 more lines are wrong");
  // A few short mistakes are shown as they are, but for the terminal's control characters.
  EXPECT_EQ(MistakesToShow({"s:1: x", "s:2: 'a\x1b[2Jb\x7f'"}), (std::vector<std::string>{"s:1: x", "s:2: 'a?[2Jb?'"}));
}

TEST(Settings, WhereTheFileIs) {
  using testenv::Native;
  EXPECT_EQ(SettingsPath(Native("/c"), Native("/h")), Native("/c/picture-board/settings"));
  EXPECT_EQ(SettingsPath(std::string("relative"), Native("/h")), Native("/h/.config/picture-board/settings"));
  EXPECT_EQ(SettingsPath(std::nullopt, Native("/h")), Native("/h/.config/picture-board/settings"));
  EXPECT_EQ(SettingsPath(std::nullopt, std::string("h")), "");
  EXPECT_EQ(SettingsPath(std::nullopt, std::nullopt), "");
}

}  // namespace
