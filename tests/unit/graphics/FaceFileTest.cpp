// A face's file opened by its UTF-8 name wherever it lies, a folder named in Cyrillic included; a file that
// is no face, or is cut short, is refused.
#include "platform/graphics/FaceFile.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Environment.h"

namespace fs = std::filesystem;

namespace {

TEST(FaceFile, OpensByItsUtf8NameAndRefusesWhatIsNoFace) {
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const fs::path dir = testenv::NewTempFolder("face-file") / fs::path(u8"Шрифтове за Дара");
  fs::create_directories(dir);
  const fs::path face = dir / fs::path(u8"Буквите.ttf");
  fs::copy_file(PB_TEST_FACE, face);
  const std::u8string name = face.u8string();
  FT_Face opened = nullptr;
  ASSERT_EQ(OpenFaceFile(library, std::string(name.begin(), name.end()), 0, &opened), 0);
  EXPECT_STREQ(opened->family_name, "DejaVu Sans");
  EXPECT_GT(opened->num_glyphs, 1000);
  EXPECT_NE(FT_Get_Char_Index(opened, U'Ж'), 0u);
  FT_Done_Face(opened);

  // Cut short, not a face, empty, missing: refused, never a crash.
  fs::copy_file(face, dir / "cut.ttf");
  fs::resize_file(dir / "cut.ttf", 100);
  std::ofstream(dir / "text.ttf") << "not a face at all";
  std::ofstream(dir / "empty.ttf");
  for (const char* bad : {"cut.ttf", "text.ttf", "empty.ttf", "missing.ttf"}) {
    SCOPED_TRACE(bad);
    const std::u8string path = (dir / bad).u8string();
    FT_Face f = nullptr;
    EXPECT_NE(OpenFaceFile(library, std::string(path.begin(), path.end()), 0, &f), 0);
  }
  FT_Done_FreeType(library);
  fs::remove_all(dir.parent_path());
}

}  // namespace
