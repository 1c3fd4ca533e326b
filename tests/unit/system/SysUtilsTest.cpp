#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/graphics/Bitmap.h"
#include "platform/system/SysUtils.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("sysutils-" + std::to_string(::getpid()));
    fs::create_directories(Dir / "folder.bmp");
    std::ofstream(Dir / "text.bmp") << "hello";
    std::ofstream(Dir / "empty.bmp");
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string P(const char* name) const { return (Dir / name).string(); }
  fs::path Dir;
};

TEST_F(FilesTest, FileExistsIsTrueOnlyForFiles) {
  EXPECT_TRUE(FileExists(P("text.bmp")));
  EXPECT_TRUE(FileExists(P("empty.bmp")));
  EXPECT_FALSE(FileExists(P("folder.bmp")));
  EXPECT_FALSE(FileExists(P("missing.bmp")));
  EXPECT_FALSE(FileExists(""));
}

TEST(SysUtils, ExtractFilePathKeepsTheLastSeparator) {
  const struct {
    const char* path;
    const char* folder;
  } rows[] = {
      {"/opt/board/picture-board", "/opt/board/"},
      {"/picture-board", "/"},
      {"picture-board", ""},
      {"a/b/", "a/b/"},
      {"", ""},
  };
  for (const auto& r : rows) EXPECT_EQ(ExtractFilePath(r.path), r.folder) << r.path;
}

TEST(SysUtils, IntToStrIsPlainDecimal) {
  EXPECT_EQ(IntToStr(7), "7");
  EXPECT_EQ(IntToStr(12), "12");
  EXPECT_EQ(IntToStr(-3), "-3");
  EXPECT_EQ(IntToStr(0), "0");
}

TEST(SysUtils, TheExecutablesPathIsAbsolute) {
  const std::string exe = GetModuleFileName();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(fs::path(exe).is_absolute()) << exe;
  EXPECT_TRUE(FileExists(exe));
}

TEST_F(FilesTest, LoadingWhatIsNotAPictureRaisesAClearErrorAndKeepsThePicture) {
  TBitmap b;
  b.SetSize(2, 2);
  const struct {
    std::string path;
    const char* expected;  // part of the message
  } rows[] = {
      {P("missing.bmp"), "missing.bmp"},
      {P("folder.bmp"), "folder"},
      {P("text.bmp"), "not"},
      {P("empty.bmp"), "empty.bmp"},
      {"/dev/zero", "not a regular file"},
  };
  for (const auto& r : rows) {
    try {
      b.LoadFromFile(r.path);
      ADD_FAILURE() << r.path << " loaded";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(r.expected), std::string::npos) << r.path << ": " << e.Message();
    }
    EXPECT_EQ(b.Width(), 2) << r.path;
  }
}

TEST_F(FilesTest, TooLargeFilesAreRefusedBeforeTheyAreRead) {
  EXPECT_THROW(ReadFileBytes(P("text.bmp"), 3), EFOpenError);
  EXPECT_EQ(ReadFileBytes(P("text.bmp"), 5), "hello");
}

}  // namespace
