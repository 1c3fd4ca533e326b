#include "pack/SetWriter.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <map>
#include <string>

#include "PackFixtures.h"
#include "pack/PackError.h"

namespace {

std::map<std::string, std::string> SetOf(const std::string& Content) {
  std::map<std::string, std::string> set;
  for (int n = 1; n <= 20; ++n) set[std::to_string(n) + ".bmp"] = Content + std::to_string(n);
  return set;
}

void WriteSet(const fs::path& Folder, const std::map<std::string, std::string>& Set) {
  TSetWriter w(Folder);
  for (const auto& [name, bytes] : Set) w.Write(name, bytes);
  w.Commit();
}

TEST(SetWriter, KnowsTheNamesOfASet) {
  const std::pair<const char*, bool> cases[] = {
      {"1.bmp", true},   {"20.bmp", true},   {"7.BMP", true},    {"12.Bmp", true},  {"0.bmp", false},
      {"21.bmp", false}, {"01.bmp", false},  {"100.bmp", false}, {"1.bmp~", false}, {".bmp", false},
      {"a.bmp", false},  {"1.jpg", false},   {"1", false},       {"notes.txt", false}, {"1a.bmp", false},
      // A picture's sound and word.
      {"3.ogg", true},   {"3.OPUS", true},   {"20.flac", true},  {"4.wav", true},   {"5.mp3", true},
      {"6.txt", true},   {"21.ogg", false},  {"3.m4a", false},   {"3.txt.bak", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(TSetWriter::IsSetFileName(name), expected) << name;
}

TEST(SetWriter, MakesANewFolderAndTheFoldersAboveIt) {
  TTempFolder tmp;
  fs::path folder = tmp / "share/picture-board/images";
  WriteSet(folder, SetOf("new"));
  EXPECT_EQ(Snapshot(folder), SetOf("new"));
  EXPECT_EQ(EntriesOf(folder.parent_path()), std::vector<std::string>{"images"});
}

TEST(SetWriter, SwapsInTheNewSetWholeAndLeavesNothingBeside) {
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  WriteSet(folder, SetOf("old"));
  WriteSet(folder, SetOf("new"));
  EXPECT_EQ(Snapshot(folder), SetOf("new"));
  EXPECT_EQ(EntriesOf(tmp.Path()), std::vector<std::string>{"images"});
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST(SetWriter, WithoutCommitTheOldSetStaysByteForByte) {
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  WriteSet(folder, SetOf("old"));
  {
    TSetWriter w(folder);
    for (int n = 1; n <= 7; ++n) w.Write(std::to_string(n) + ".bmp", "half-made");
  }
  EXPECT_EQ(Snapshot(folder), SetOf("old"));
  EXPECT_EQ(EntriesOf(tmp.Path()), std::vector<std::string>{"images"});
}

TEST(SetWriter, AFailedWriteIsNamedAndLeavesTheOldSet) {
  // A file size limit fails the write the way a full disk does, without needing one.
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  WriteSet(folder, SetOf("old"));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  std::string message;
  {
    TSetWriter w(folder);
    w.Write("1.bmp", std::string(1000, 'a'));
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      w.Write("2.bmp", std::string(10000, 'b'));
    } catch (const EPackError& e) {
      message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
  }
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(message.find((folder / "2.bmp").string() + ": File too large"), std::string::npos) << message;
  EXPECT_EQ(Snapshot(folder), SetOf("old"));
  EXPECT_EQ(EntriesOf(tmp.Path()), std::vector<std::string>{"images"});
}

TEST(SetWriter, ReplacesAPartSetOfAnyLetterCase) {
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  fs::create_directory(folder);
  WriteBytes(folder / "1.BMP", "old");
  WriteBytes(folder / "2.bmp", "old");
  WriteSet(folder, SetOf("new"));
  EXPECT_EQ(Snapshot(folder), SetOf("new"));
}

TEST(SetWriter, RefusesAFolderThatHoldsMoreThanASet) {
  // Swapping such a folder would throw away what else it holds: a mistaken --into ~/Pictures.
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  WriteSet(folder, SetOf("old"));
  WriteBytes(folder / "notes.txt", "mine");
  try {
    TSetWriter w(folder);
    FAIL() << "a folder with notes.txt was accepted";
  } catch (const EPackError& e) {
    EXPECT_NE(std::string(e.what()).find("notes.txt"), std::string::npos) << e.what();
  }
  fs::create_directory(tmp / "inner");
  fs::create_directory(tmp / "inner/5.bmp");  // the right name, but not a file
  EXPECT_THROW(TSetWriter{tmp / "inner"}, EPackError);
  // The double-size folder holds a set's pictures and nothing else, and only at the top.
  fs::create_directories(tmp / "doubles/2x");
  WriteBytes(tmp / "doubles/1.bmp", "x");
  WriteBytes(tmp / "doubles/2x/3.bmp", "x");
  EXPECT_NO_THROW(TSetWriter{tmp / "doubles"});
  WriteBytes(tmp / "doubles/2x/holiday.jpg", "mine");
  EXPECT_THROW(TSetWriter{tmp / "doubles"}, EPackError);
  fs::create_directories(tmp / "deeper/2x/2x");
  EXPECT_THROW(TSetWriter{tmp / "deeper"}, EPackError);
  WriteBytes(tmp / "afile", "x");
  EXPECT_THROW(TSetWriter{tmp / "afile"}, EPackError);

  auto set = SetOf("old");
  set["notes.txt"] = "mine";
  EXPECT_EQ(Snapshot(folder), set);
  EXPECT_EQ(EntriesOf(tmp.Path()), (std::vector<std::string>{"afile", "deeper", "doubles", "images", "inner"}));
}

// A folder holds a set when it holds picture 1; a sound or a word is the set's only beside the picture of
// its number. What is not the set's is never replaced by a new set nor removed by a reset.
TEST(SetWriter, ASetIsPictureOneAndWhatLiesBesideItsPictures) {
  using TNames = std::vector<std::string>;
  struct TCase {
    TNames Files;
    bool Accepted;  // as the folder of a new set
    bool HoldsSet;  // for a reset
    TNames Left;    // after the reset
  };
  const TCase cases[] = {
      {{}, true, false, {}},
      {{"1.bmp", "2.bmp", "2.ogg", "2.txt", "1.TXT", "2x/1.bmp"}, true, true, {}},
      {{"1.BMP", "3.Bmp", "3.WAV", "3.mp3", "3.flac", "3.opus"}, true, true, {}},
      // A child's songs, a parent's notes: no picture 1, no set.
      {{"1.mp3", "2.mp3", "12.mp3"}, false, false, {"1.mp3", "12.mp3", "2.mp3"}},
      {{"1.txt", "2.txt", "3.WAV", "report.odt"}, false, false, {"1.txt", "2.txt", "3.WAV", "report.odt"}},
      {{"5.bmp", "5.ogg"}, false, false, {"5.bmp", "5.ogg"}},
      {{"2x/3.bmp"}, false, false, {"2x/3.bmp"}},
      // Picture 1 with sounds of pictures that are not there.
      {{"1.bmp", "3.ogg", "4.txt"}, false, true, {"3.ogg", "4.txt"}},
      {{"1.bmp", "2x/3.ogg"}, false, true, {"2x/3.ogg"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Files));
    TTempFolder tmp;
    const fs::path folder = tmp / "images";
    fs::create_directories(folder);
    for (const std::string& f : c.Files) {
      fs::create_directories((folder / f).parent_path());
      WriteBytes(folder / f, "mine " + f);
    }
    if (c.Accepted) {
      EXPECT_NO_THROW(TSetWriter{folder});
    } else {
      try {
        TSetWriter w(folder);
        ADD_FAILURE() << "accepted";
      } catch (const EPackError& e) {
        EXPECT_NE(std::string(e.what()).find(c.HoldsSet ? "other things than a picture set" : "holds no picture set (no 1.bmp)"),
                  std::string::npos)
            << e.what();
      }
    }
    std::vector<std::string> kept;
    EXPECT_EQ(RemovePictureSet(folder, kept), c.HoldsSet);
    TNames left;
    if (fs::exists(folder))
      for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) left.push_back(e.path().lexically_relative(folder).string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.Left);
    for (const std::string& f : left) EXPECT_EQ(ReadBytes(folder / f), "mine " + f);
    EXPECT_EQ(fs::exists(folder), !c.Left.empty() || !c.HoldsSet);
  }
}

// What came into the folder while the pictures were being made is not the tool's to throw away: the run
// stops and changes nothing.
TEST(SetWriter, AFileOrFolderThatAppearsDuringTheRunSurvivesIt) {
  for (const bool folderAppears : {false, true}) {
    TTempFolder tmp;
    fs::path folder = tmp / "images";
    WriteSet(folder, SetOf("old"));
    TSetWriter w(folder);
    for (const auto& [name, bytes] : SetOf("new")) w.Write(name, bytes);
    if (folderAppears) {
      fs::create_directory(folder / "holiday");
      WriteBytes(folder / "holiday/beach.jpg", "mine");
    } else {
      WriteBytes(folder / "notes.txt", "mine");
    }
    try {
      w.Commit();
      ADD_FAILURE() << "committed over " << (folderAppears ? "holiday/" : "notes.txt");
    } catch (const EPackError& e) {
      EXPECT_NE(std::string(e.what()).find(folderAppears ? "holiday" : "notes.txt"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("changed while"), std::string::npos) << e.what();
    }
    auto expected = SetOf("old");
    if (!folderAppears) expected["notes.txt"] = "mine";
    auto now = Snapshot(folder);
    now.erase("holiday");
    EXPECT_EQ(now, expected);
    if (folderAppears) {
      EXPECT_EQ(ReadBytes(folder / "holiday/beach.jpg"), "mine");
    }
  }
}

// A termination signal's handler removes the staging folder with the few calls a handler may make.
TEST(SetWriter, AbandonedFromASignalLeavesTheOldSetAndNothingBeside) {
  TTempFolder tmp;
  fs::path folder = tmp / "images";
  WriteSet(folder, SetOf("old"));
  TSetWriter w(folder);
  EXPECT_FALSE(TSetWriter::AbandonFromSignal());  // nothing staged yet
  w.Write("1.bmp", "new");
  w.Write("2x/1.bmp", "new");
  EXPECT_EQ(EntriesOf(tmp.Path()).size(), 2u);
  EXPECT_FALSE(TSetWriter::AbandonFromSignal());
  EXPECT_EQ(EntriesOf(tmp.Path()), std::vector<std::string>{"images"});
  EXPECT_EQ(Snapshot(folder), SetOf("old"));
}

TEST(SetWriter, ALinkToTheSetStaysALink) {
  TTempFolder tmp;
  fs::path real = tmp / "real";
  WriteSet(real, SetOf("old"));
  fs::create_directory_symlink(real, tmp / "link");
  WriteSet(tmp / "link", SetOf("new"));
  EXPECT_TRUE(fs::is_symlink(tmp / "link"));
  EXPECT_EQ(Snapshot(real), SetOf("new"));
}

}  // namespace
