// The pictures' places kept between runs: the file's text both ways, what is refused, and the write that
// leaves a whole file or the old one.
#include "app/BoardState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TBoardState Dealt() {
  TBoardState s;
  s.Folder = "/home/ana/.local/share/picture-board/images";
  for (int n = 1; n <= kBoardPictures; ++n) s.Places.push_back({n, Bounds(20 * n, 20 * n, 236, 196)});
  return s;
}

TEST(BoardState, ReadsBackWhatItWrites) {
  TBoardState s = Dealt();
  std::swap(s.Places[0], s.Places[19]);  // picture 20 at the bottom, 1 on top
  s.Places[3].Bounds = Bounds(-50, 700, 20, 1000);
  s.Folder = "/tmp/with space/и кирилица";
  std::string error;
  const std::optional<TBoardState> back = ParseBoardState(FormatBoardState(s), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, s);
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
      {"no folder", "picture-board board 1\n" + good.substr(good.find('\n', good.find("folder")) + 1)},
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
  EXPECT_EQ(BoardStatePath(std::string("/x/state"), std::string("/home/ana")), "/x/state/picture-board/board");
  EXPECT_EQ(BoardStatePath(std::string("relative"), std::string("/home/ana")),
            "/home/ana/.local/state/picture-board/board");
  EXPECT_EQ(BoardStatePath(std::nullopt, std::string("/home/ana")), "/home/ana/.local/state/picture-board/board");
  EXPECT_EQ(BoardStatePath(std::string(""), std::nullopt), "");
}

TEST(BoardState, AWriteLeavesTheWholeFileAndNothingBeside) {
  const fs::path dir = fs::temp_directory_path() / ("board-state-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string path = (dir / "picture-board/board").string();
  std::string error;
  ASSERT_TRUE(WriteFileWhole(path, "first\n", error)) << error;
  ASSERT_TRUE(WriteFileWhole(path, "second\n", error)) << error;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "second\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "picture-board"), fs::directory_iterator()), 1);
  // A folder where the file should be: refused, said why.
  EXPECT_FALSE(WriteFileWhole((dir / "picture-board").string(), "x", error));
  EXPECT_FALSE(error.empty());
  fs::remove_all(dir);
}

}  // namespace
