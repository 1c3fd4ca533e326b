#include "tools/icons/IconPng.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/MainIcon.h"
#include "platform/system/SysUtils.h"

namespace fs = std::filesystem;

namespace {

TEST(IconPng, ReadsBackAsTheIconsStraightRgbaPixels) {
  const fs::path file = fs::temp_directory_path() / ("icon-" + std::to_string(::getpid()) + ".png");
  for (int size : {16, 48, 256}) {
    SCOPED_TRACE(size);
    const TIconImage icon = MainIconImage(size);
    WriteIconPng(icon, file.string());

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, file.c_str())) << png.message;
    EXPECT_EQ(png.width, static_cast<png_uint_32>(size));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(size));
    EXPECT_TRUE(png.format & PNG_FORMAT_FLAG_ALPHA);
    png.format = PNG_FORMAT_BGRA;  // as the icon's 0xAARRGGBB words lie in memory here
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) << png.message;
    EXPECT_EQ(pixels, icon.Pixels);
  }
  fs::remove(file);
}

TEST(IconPng, AFolderThatIsNotThereIsAnError) {
  EXPECT_THROW(WriteIconPng(MainIconImage(16), "/nonexistent-folder/icon.png"), Exception);
  TIconImage broken;
  broken.Size = 4;  // and no pixels
  EXPECT_THROW(WriteIconPng(broken, (fs::temp_directory_path() / "never.png").string()), Exception);
}

}  // namespace
