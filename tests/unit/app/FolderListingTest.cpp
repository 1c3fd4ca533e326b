// A set's folder listed once answers every name as the file system did, name by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/pictures/FolderListing.h"
#include "app/pictures/PictureFolder.h"
#include "platform/system/SysUtils.h"

namespace fs = std::filesystem;

namespace {

class FolderListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("listing-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  void File(const std::string& Name) { std::ofstream(Dir / Name) << Name; }

  fs::path Dir;
};

TEST_F(FolderListingTest, AnswersAsTheFileSystemDoes) {
#ifdef _WIN32
  // Names differing only in case are one file there; the listing gives the name as it is stored.
  File("1.BMP");
  File("2.bmp");
  fs::create_directory(Dir / "3.TXT");
  struct TCase {
    std::string Name, Path;
    bool IsFile;
  };
  const TCase cases[] = {
      {"1.bmp", "1.BMP", true}, {"2.bmp", "2.bmp", true}, {"3.txt", "3.TXT", false}, {"7.mp3", "7.mp3", false},
  };
#else
  File("1.bmp");
  File("1.BMP");
  File("2.Bmp");
  File("2.BMP");
  fs::create_directory(Dir / "3.txt");  // a folder with the exact name hides a file in other letters
  File("3.TXT");
  fs::create_directory(Dir / "4.OGG");  // a folder is never taken for a file
  fs::create_symlink(Dir / "nowhere", Dir / "5.wav");
  File("real");
  fs::create_symlink(Dir / "real", Dir / "6.Wav");
  File("8.\xC3\x96GG");  // only ASCII letters match in other cases
  struct TCase {
    std::string Name, Path;
    bool IsFile;
  };
  const TCase cases[] = {
      {"1.bmp", "1.bmp", true},  {"2.bmp", "2.BMP", true},  {"3.txt", "3.txt", false},
      {"4.ogg", "4.ogg", false}, {"5.wav", "5.wav", false}, {"6.wav", "6.Wav", true},
      {"7.mp3", "7.mp3", false}, {"8.\xC3\xB6gg", "8.\xC3\xB6gg", false},
  };
#endif
  const TFolderListing listing(Dir.string());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = (Dir / c.Path).string();
#ifdef _WIN32
    // Any spelling opens a file there: which file it names is what counts.
    EXPECT_EQ(listing.File(c.Name).has_value(), c.IsFile);
    if (c.IsFile) {
      EXPECT_TRUE(fs::equivalent(*listing.File(c.Name), path));
    }
#else
    EXPECT_EQ(listing.Path(c.Name), path);
    EXPECT_EQ(listing.File(c.Name), c.IsFile ? std::optional<std::string>(path) : std::nullopt);
    EXPECT_EQ(listing.Path(c.Name), PicturePath(Dir.string(), c.Name));
#endif
    // What the board asked name by name before.
    EXPECT_EQ(listing.File(c.Name).has_value(), FileExists(PicturePath(Dir.string(), c.Name)));
  }
}

TEST_F(FolderListingTest, AFolderThatCannotBeListedHoldsNothing) {
  const TFolderListing missing((Dir / "none").string());
  EXPECT_EQ(missing.Path("1.bmp"), (Dir / "none" / "1.bmp").string());
  EXPECT_EQ(missing.File("1.bmp"), std::nullopt);
  File("plain");
  const TFolderListing notAFolder((Dir / "plain").string());
  EXPECT_EQ(notAFolder.File("1.bmp"), std::nullopt);
}

}  // namespace
