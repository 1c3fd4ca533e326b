// The pictures' places kept between runs: the file's text both ways, what is refused, and the write that
// leaves a whole file or the old one.
#include "app/BoardState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include "support/Environment.h"

namespace fs = std::filesystem;
using testenv::Native;

namespace {

TBoardState Dealt() {
  TBoardState s;
  s.Folder = "/home/ana/.local/share/picture-board/images";
  for (int n = 1; n <= kSetPictures; ++n) s.Places.push_back({n, Bounds(20 * n, 20 * n, 236, 196)});
  return s;
}

TEST(BoardState, ReadsBackWhatItWrites) {
  TBoardState s = Dealt();
  std::swap(s.Places[0], s.Places[19]);  // picture 20 at the bottom, 1 on top
  s.Places[3].Bounds = Bounds(-50, 700, 20, 1000);
  for (const char* folder : {"/tmp/with space/и кирилица", "/tmp/a\nnew line\\n and \\ back\rslash\\"}) {
    SCOPED_TRACE(folder);
    s.Folder = folder;
    std::string error;
    const std::optional<TBoardState> back = ParseBoardState(FormatBoardState(s), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
  }
  // A file of the first version, which wrote the folder as it was, reads as before.
  std::string v1 = FormatBoardState(Dealt());
  v1.replace(v1.find("board 2"), 7, "board 1");
  v1.replace(v1.find("folder ") + 7, 0, "C:\\pictures\\");
  std::string error;
  const std::optional<TBoardState> back = ParseBoardState(v1, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Folder, "C:\\pictures\\" + Dealt().Folder);
}

TEST(BoardState, RefusesWhatCannotBeTrusted) {
  const std::string good = FormatBoardState(Dealt());
  const size_t firstPlace = good.find("\n1 ") + 1;
  auto replaceLine = [&](const std::string& Line) {
    std::string t = good;
    const size_t end = t.find('\n', firstPlace);
    return t.replace(firstPlace, end - firstPlace, Line);
  };
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 5)},
      {"no last line's end", good.substr(0, good.size() - 1)},
      {"another program's file", "[board]\n" + good},
      {"no folder", "picture-board board 2\n" + good.substr(good.find('\n', good.find("folder")) + 1)},
      {"a folder with a stray backslash", "picture-board board 2\nfolder /a\\x\n" + good.substr(good.find('\n', good.find("folder")) + 1)},
      {"a later version", "picture-board board 3\n" + good.substr(good.find('\n') + 1)},
      {"a picture missing", good.substr(0, good.rfind('\n', good.size() - 2) + 1)},
      {"a picture twice", replaceLine("2 20 20 236 196")},
      {"picture 21", replaceLine("21 20 20 236 196")},
      {"picture 0", replaceLine("0 20 20 236 196")},
      {"no width", replaceLine("1 20 20 0 196")},
      {"a negative height", replaceLine("1 20 20 236 -196")},
      {"far beyond any screen", replaceLine("1 2000000000 20 236 196")},
      {"a number that overflows", replaceLine("1 99999999999999999999 20 236 196")},
      {"not a number", replaceLine("1 twenty 20 236 196")},
      {"a fraction", replaceLine("1 20.5 20 236 196")},
      {"a field too many", replaceLine("1 20 20 236 196 7")},
      {"a field too few", replaceLine("1 20 20 236")},
      {"a line of its own", good + "hello\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(ParseBoardState(text, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(BoardState, ThePathFollowsTheStateFolderOfTheBaseDirectoryRules) {
  EXPECT_EQ(BoardStatePath(Native("/x/state"), Native("/home/ana")), Native("/x/state/picture-board/board"));
  EXPECT_EQ(BoardStatePath(std::string("relative"), Native("/home/ana")),
            Native("/home/ana/.local/state/picture-board/board"));
  EXPECT_EQ(BoardStatePath(std::nullopt, Native("/home/ana")), Native("/home/ana/.local/state/picture-board/board"));
  EXPECT_EQ(BoardStatePath(std::string(""), std::nullopt), "");
  // A relative home would put the file under whatever folder the board was started in.
  EXPECT_EQ(BoardStatePath(std::nullopt, std::string("home/ana")), "");
  EXPECT_EQ(BoardStatePath(std::string("state"), std::string(".")), "");
}

TEST(BoardState, AWriteLeavesTheWholeFileAndNothingBeside) {
  const fs::path dir = fs::temp_directory_path() / ("board-state-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "picture-board/board").string();
  std::string error;
  ASSERT_TRUE(WriteFileWhole(path, "first\n", error)) << error;
  ASSERT_TRUE(WriteFileWhole(path, "second\n", error)) << error;
  std::stringstream text;
  text << std::ifstream(path).rdbuf();  // closed at once: Windows removes no open file
  EXPECT_EQ(text.str(), "second\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "picture-board"), fs::directory_iterator()), 1);
  // A folder where the file should be: refused, said why.
  EXPECT_FALSE(WriteFileWhole((dir / "picture-board").string(), "x", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

class BoardStateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("board-state-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    Path = (Dir / "board").string();
  }
  void TearDown() override { fs::remove_all(Dir); }
  void Write(const fs::path& P, const std::string& Text) { std::ofstream(P) << Text; }
  static std::string Read(const fs::path& P) {
    std::ifstream in(P);
    std::stringstream t;
    t << in.rdbuf();
    return t.str();
  }

  fs::path Dir;
  std::string Path;
};

TEST_F(BoardStateFolder, OneBoardAtATimeHoldsTheFile) {
  bool busy = true;
  std::string error;
  std::unique_ptr<TBoardStateLock> first = TBoardStateLock::Take(Path, busy, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_FALSE(busy);
  EXPECT_EQ(TBoardStateLock::Take(Path, busy, error), nullptr);
  EXPECT_TRUE(busy);
  first.reset();
  EXPECT_NE(TBoardStateLock::Take(Path, busy, error), nullptr) << error;
#ifndef _WIN32  // there, making a link needs a right a family's account does not have
  // A link put where the lock goes is not followed.
  fs::remove(Path + ".lock");
  fs::create_symlink(Dir / "elsewhere", Path + ".lock");
  EXPECT_EQ(TBoardStateLock::Take(Path, busy, error), nullptr);
  EXPECT_FALSE(busy);
  EXPECT_FALSE(fs::exists(Dir / "elsewhere"));
#endif
}

TEST_F(BoardStateFolder, OnlyTheLeftoversOfWritesAreRemoved) {
  Write(Dir / "board", "kept");
  Write(Dir / "board.new-a1B2c3", "left over");
  const char* others[] = {"board.new-abc", "board.new-abcdefg", "board.new", "other.new-abcdef", "board.damaged"};
  for (const char* o : others) Write(Dir / o, "not a leftover");
  fs::create_directory(Dir / "board.new-folder");
  RemoveWriteLeftovers(Path);
  EXPECT_FALSE(fs::exists(Dir / "board.new-a1B2c3"));
  EXPECT_EQ(Read(Dir / "board"), "kept");
  for (const char* o : others) EXPECT_TRUE(fs::exists(Dir / o)) << o;
  EXPECT_TRUE(fs::is_directory(Dir / "board.new-folder"));
}

TEST_F(BoardStateFolder, AFileThatCannotBeUsedIsSetAsideNeverOverAnother) {
  Write(Path, "first damaged");
  std::string error;
  EXPECT_EQ(SetAside(Path, error), Path + ".damaged");
  Write(Path, "second damaged");
  EXPECT_EQ(SetAside(Path, error), Path + ".damaged-2");
  EXPECT_FALSE(fs::exists(Path));
  EXPECT_EQ(Read(Path + ".damaged"), "first damaged");
  EXPECT_EQ(Read(Path + ".damaged-2"), "second damaged");
  // A folder is not a file of the board's: left where it is.
  fs::create_directory(Path);
  EXPECT_EQ(SetAside(Path, error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(Path));
}

}  // namespace
