// The tool as a parent starts it: a long recording, the environment it finds its folder in, its help.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "PackFixtures.h"
#include "SoundFixtures.h"
#include "ToolRun.h"
#include "pack/PictureSound.h"
#include "platform/system/Utf8.h"

namespace {

// The encoder once took a whole recording's samples on its stack: a recording of 25 seconds at 96 kHz
// ended the tool with a crash.
TEST(PackProgram, ALongRecordingAtAHighRateBecomesTheSound) {
  struct TCase {
    double Seconds;
    int Rate, Channels;
    double Kept;
  };
  const TCase cases[] = {{25, 96000, 1, 25}, {kMaxSetSoundSeconds + 1, 72000, 2, kMaxSetSoundSeconds}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Rate) + " Hz");
    TTempFolder tmp;
    SavePlain(tmp / "cow.jpg", 64, 48, 0x336699);
    WriteTone(tmp / "cow.wav", c.Seconds, c.Rate, c.Channels);
    const TRun r = RunTool({"--into", (tmp / "set").string(), (tmp / "cow.jpg").string()});
    ASSERT_EQ(r.Signal, 0) << r.Err;
    ASSERT_EQ(r.Code, 0) << r.Err;
    ExpectOgg(tmp / "set/1.ogg", c.Kept, 0.05, c.Rate, c.Channels);
  }
}

// A relative HOME or XDG_DATA_HOME names no place (the base directory rules ignore it): the set never
// lands in whatever folder the tool was started from.
TEST(PackProgram, ARelativeHomeOrDataFolderIsIgnored) {
  TTempFolder tmp;
  SavePlain(tmp / "cow.jpg", 64, 48, 0x336699);
  const std::string photo = (tmp / "cow.jpg").string();
  fs::create_directories(tmp / "here");
  using TEnv = std::map<std::string, std::optional<std::string>>;
  for (const TEnv& env : {TEnv{{"HOME", "home"}, {"XDG_DATA_HOME", std::nullopt}},
                          TEnv{{"HOME", "./home"}, {"XDG_DATA_HOME", "data"}}}) {
    SCOPED_TRACE(*env.at("HOME"));
    TRunSetting setting;
    setting.Env = env;
    setting.Folder = tmp / "here";
    for (const std::vector<std::string>& args : {std::vector<std::string>{photo}, std::vector<std::string>{"--reset"}}) {
      const TRun r = RunTool(args, setting);
      EXPECT_EQ(r.Code, 2) << r.Err;
      EXPECT_EQ(r.Err,
                "picture-board-pack: no place for the set: neither XDG_DATA_HOME nor HOME is an absolute folder; give "
                "the folder with --into\n");
      EXPECT_TRUE(fs::is_empty(tmp / "here"));
    }
  }
  // With an absolute home the relative data folder falls back to the home's, as the rules say.
  TRunSetting setting;
  setting.Env = {{"HOME", (tmp / "home").string()}, {"XDG_DATA_HOME", "data"}};
  setting.Folder = tmp / "here";
  const TRun r = RunTool({photo}, setting);
  ASSERT_EQ(r.Code, 0) << r.Err;
  EXPECT_TRUE(fs::exists(tmp / "home/.local/share/picture-board/images/20.bmp"));
  EXPECT_TRUE(fs::is_empty(tmp / "here"));
}

// Code points of a line, as a terminal gives them columns.
size_t Columns(const std::string& Line) {
  size_t n = 0;
  for (size_t i = 0; i < Line.size(); ++n) NextCodePoint(Line, i);
  return n;
}

// The help in a terminal of 80 columns, in English and in Bulgarian, its options' texts in one column.
TEST(PackProgram, TheHelpFitsEightyColumnsInEveryLanguage) {
  const std::pair<const char*, const char*> languages[] = {{"en", "Usage: picture-board-pack"},
                                                           {"bg", "Употреба: picture-board-pack"}};
  for (const auto& [language, first] : languages) {
    SCOPED_TRACE(language);
    TRunSetting setting;
    setting.Env = {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", language}};
    const TRun r = RunTool({"--help"}, setting);
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind(first, 0), 0u) << r.Out;
    std::istringstream lines(r.Out);
    size_t count = 0, column = 0;
    bool options = false;
    for (std::string line; std::getline(lines, line); ++count) {
      EXPECT_LE(Columns(line), 80u) << line;
      if (line.empty()) options = true;  // the options follow the first empty line
      if (!options || line.empty() || line[0] != ' ') continue;
      // An option's text starts after its name and two spaces; a continuation is indented to it.
      const size_t gap = line.starts_with("  -") ? line.find("  ", 2) : 0;
      const size_t at = line.find_first_not_of(' ', gap);
      ASSERT_NE(at, std::string::npos) << line;
      const size_t here = Columns(line.substr(0, at));
      if (column == 0) column = here;
      EXPECT_EQ(here, column) << line;
    }
    EXPECT_GT(count, 20u);
    EXPECT_GT(column, 0u);
  }
}

}  // namespace
