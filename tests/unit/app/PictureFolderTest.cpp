#include "app/pictures/PictureFolder.h"

#include "app/Program.h"
#include "support/Environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

using S = TPictureSource;
using testenv::Native;

// A program lying in <root>/prefix/bin, with each folder the lookup may try made on request.
class PictureFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("picture-folder-" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root / "prefix/bin");
    fs::create_directories(Root / "home");
  }
  void TearDown() override { fs::remove_all(Root); }

  std::string P(const std::string& Relative) const { return (Root / Relative).string(); }
  TPictureFolderQuery Query(std::optional<std::string> Xdg) const {
    TPictureFolderQuery q;
    q.ExeName = P("prefix/bin/picture-board");
    q.XdgDataHome = std::move(Xdg);
    q.Home = P("home");
    return q;
  }

  fs::path Root;
};

TEST_F(PictureFolderTest, TheFirstFolderThatExistsWins) {
  const std::string beside = "prefix/bin/images", installed = "prefix/share/picture-board/images";
  const std::string homeUser = "home/.local/share/picture-board/images", xdgUser = "xdg/picture-board/images";
  struct TCase {
    std::set<std::string> Existing;  // relative to the root
    bool XdgSet;
    S Source;
    std::string Folder;
  };
  const TCase cases[] = {
      {{beside, homeUser, installed}, false, S::psBesideProgram, beside},
      {{beside, xdgUser, installed}, true, S::psBesideProgram, beside},
      {{homeUser, installed}, false, S::psUser, homeUser},
      {{xdgUser, installed}, true, S::psUser, xdgUser},
      // With XDG_DATA_HOME set, the folder under the home folder no longer counts.
      {{homeUser, installed}, true, S::psInstalled, installed},
      {{xdgUser, installed}, false, S::psInstalled, installed},
      {{installed}, false, S::psInstalled, installed},
      {{installed}, true, S::psInstalled, installed},
      // Nothing there: the folder beside the program, as always, for the missing-picture message.
      {{}, false, S::psBesideProgram, beside},
      {{}, true, S::psBesideProgram, beside},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Existing) + (c.XdgSet ? " XDG_DATA_HOME set" : " unset"));
    fs::remove_all(Root / "prefix/bin/images");
    fs::remove_all(Root / "prefix/share");
    fs::remove_all(Root / "home/.local");
    fs::remove_all(Root / "xdg");
    for (const std::string& e : c.Existing) fs::create_directories(Root / e);
    const TPictureFolder got =
        ChoosePictureFolder(Query(c.XdgSet ? std::optional(P("xdg")) : std::nullopt), IsFolder);
    EXPECT_EQ(got.Source, c.Source);
    EXPECT_EQ(fs::path(got.Path), fs::path(P(c.Folder)));
  }
}

// The board's own choice: a folder counts only when it holds picture 1, so an emptied folder of the user's
// leaves the installed pictures in use; a given folder is used as given.
TEST_F(PictureFolderTest, AFolderWithoutPictureOneIsPassedOver) {
  const std::string user = "home/.local/share/picture-board/images", installed = "prefix/share/picture-board/images";
  fs::create_directories(Root / user);
  fs::create_directories(Root / installed);
  std::ofstream(Root / installed / "1.bmp") << "x";
  std::ofstream(Root / user / "notes.txt") << "x";
  EXPECT_EQ(fs::path(ChoosePictureFolder(Query(std::nullopt), HoldsFirstPicture).Path), fs::path(P(installed)));
  std::ofstream(Root / user / "1.BMP") << "x";  // in capitals, as from a Windows folder
  EXPECT_EQ(fs::path(ChoosePictureFolder(Query(std::nullopt), HoldsFirstPicture).Path), fs::path(P(user)));
  TPictureFolderQuery given = Query(std::nullopt);
  given.Given = P("prefix");  // holds no pictures at all
  EXPECT_EQ(ChoosePictureFolder(given, HoldsFirstPicture).Path, P("prefix"));
}

TEST_F(PictureFolderTest, AGivenFolderStandsAlone) {
  fs::create_directories(Root / "prefix/bin/images");
  TPictureFolderQuery q = Query(std::nullopt);
  q.Given = P("mine");
  // Missing, it is still the choice: the caller reports it rather than showing other pictures.
  EXPECT_EQ(ChoosePictureFolder(q, IsFolder).Path, P("mine"));
  EXPECT_EQ(ChoosePictureFolder(q, IsFolder).Source, S::psGiven);
  EXPECT_EQ(PictureFolderCandidates(q).size(), 1u);
}

TEST_F(PictureFolderTest, AFileWhereAFolderShouldBeDoesNotCount) {
  fs::create_directories(Root / "prefix/share/picture-board/images");
  std::ofstream(Root / "prefix/bin/images") << "not a folder";
  EXPECT_EQ(ChoosePictureFolder(Query(std::nullopt), IsFolder).Source, S::psInstalled);
}

TEST(UserPictureFolder, FollowsTheBaseDirectoryRules) {
  struct TCase {
    std::optional<std::string> Xdg, Home;
    std::string Folder;
  };
  const TCase cases[] = {
      {Native("/data"), Native("/home/u"), Native("/data/picture-board/images")},
      {Native("/data/"), Native("/home/u"), Native("/data/picture-board/images")},
      {std::nullopt, Native("/home/u"), Native("/home/u/.local/share/picture-board/images")},
      {"", Native("/home/u"), Native("/home/u/.local/share/picture-board/images")},        // empty counts as unset
      {"data", Native("/home/u"), Native("/home/u/.local/share/picture-board/images")},    // relative: ignored
      {Native("/data"), std::nullopt, Native("/data/picture-board/images")},
      {std::nullopt, std::nullopt, ""},
      {std::nullopt, "", ""},
      // A relative home names no place either: the folder would follow wherever the program starts.
      {std::nullopt, "home/u", ""},
      {"data", "./u", ""},
      {Native("/data"), "u", Native("/data/picture-board/images")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Xdg.value_or("(unset)") + " " + c.Home.value_or("(unset)"));
    EXPECT_EQ(UserPictureFolder(c.Xdg, c.Home), c.Folder);
  }
}

TEST(PictureFolderCandidates, InstalledPicturesLieBesideTheProgramsFolder) {
  TPictureFolderQuery q;
  q.ExeName = Native("/usr/bin/picture-board");
  q.Home = Native("/home/u");
  const std::vector<TPictureFolder> c = PictureFolderCandidates(q);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(fs::path(c[0].Path), fs::path(Native("/usr/bin/images")));
  EXPECT_EQ(c[1].Path, Native("/home/u/.local/share/picture-board/images"));
  EXPECT_EQ(c[2].Path, Native("/usr/share/picture-board/images"));
  q.Home.reset();  // no home folder known: no user folder to try
  EXPECT_EQ(PictureFolderCandidates(q).size(), 2u);
}

TEST(MatchPictureName, ExactWinsThenAnyCaseInByteOrder) {
  struct TCase {
    std::vector<std::string> Names;
    std::optional<std::string> Match;
  };
  const TCase cases[] = {
      {{"1.bmp"}, "1.bmp"},
      {{"1.BMP"}, "1.BMP"},
      {{"1.Bmp", "2.bmp"}, "1.Bmp"},
      {{"1.BMP", "1.bmp", "1.Bmp"}, "1.bmp"},   // the exact name wins wherever it stands
      {{"1.bmP", "1.BMP", "1.Bmp"}, "1.BMP"},   // otherwise the first in byte order
      {{"11.bmp", "1.bmp.bak", "01.bmp"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Names));
    EXPECT_EQ(MatchPictureName(c.Names, "1.bmp"), c.Match);
  }
}

TEST_F(PictureFolderTest, PicturePathFindsTheFileWhateverItsCase) {
  const fs::path dir = Root / "pics";
  fs::create_directories(dir);
  std::ofstream(dir / "1.BMP") << "x";
  std::ofstream(dir / "2.bmp") << "x";
  std::ofstream(dir / "2.BMP") << "x";
  fs::create_directories(dir / "3.BMP");  // a folder is never the picture
#ifdef _WIN32
  // The file system ignores the case of names: any spelling opens the picture.
  EXPECT_TRUE(fs::equivalent(PicturePath(dir.string(), "1.bmp"), dir / "1.BMP"));
#else
  EXPECT_EQ(PicturePath(dir.string(), "1.bmp"), (dir / "1.BMP").string());
#endif
  EXPECT_EQ(PicturePath(dir.string(), "2.bmp"), (dir / "2.bmp").string());
  EXPECT_EQ(PicturePath(dir.string(), "3.bmp"), (dir / "3.bmp").string());
  EXPECT_EQ(PicturePath((Root / "none").string(), "1.bmp"), (Root / "none" / "1.bmp").string());
}

}  // namespace
