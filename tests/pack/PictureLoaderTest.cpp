// Real picture files through libvips: sizes, formats, orientation, transparency and bad files.
#include "pack/PictureLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PackFixtures.h"
#include "pack/BmpWriter.h"
#include "pack/PackError.h"
#include "pack/PictureFit.h"

namespace {

using vips::VImage;

// Packs one pixel as 0xRRGGBB and leaves its alpha out, so tests check alpha separately. Pixels
// lie row by row at four bytes each: in a picture 129 wide, (64, 20) starts at byte (20 * 129 +
// 64) * 4 = 10576. X and Y must lie inside the picture, as the index is not checked.
uint32_t RgbAt(const TRgbaImage& I, int X, int Y) {
  const uint8_t* p = &I.Rgba[(static_cast<size_t>(Y) * I.Width + X) * 4];
  return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

// Compares blue, green and red separately, since a difference of the packed numbers would weigh
// red far above blue. With tolerance 3, 0x3366CC matches 0x3369CC but not 0x336ACC; tolerance 0
// asks for equality. The casts to int let the difference go below zero before abs.
bool Near(uint32_t A, uint32_t B, int Tolerance) {
  for (int s = 0; s < 24; s += 8) {
    if (std::abs(static_cast<int>(A >> s & 0xFF) - static_cast<int>(B >> s & 0xFF)) > Tolerance) return false;
  }
  return true;
}

TEST(PictureLoader, ShrinksEachFormatToItsPlaceNeverEnlarging) {
  TTempFolder tmp;
  struct TCase {
    const char* Name;
    int W, H;
    int FitW, FitH;
    int Tolerance;  // lossy formats
  };
  // The smaller scale wins: photo.webp gives 100 * 234 / 500 = 46.8, so 47 high, while scan.tif is
  // bound by its height and gives 1000 * 194 / 2000 = 97 wide.
  const TCase cases[] = {
      {"wide.png", 400, 300, 234, 176, 0},  {"tall.jpg", 300, 400, 146, 194, 3},
      {"tiny.png", 10, 20, 10, 20, 0},      {"exact.png", 236, 196, 234, 194, 0},
      {"anim.gif", 50, 40, 50, 40, 0},      {"photo.webp", 500, 100, 234, 47, 3},
      {"scan.tif", 1000, 2000, 97, 194, 0}, {"old.bmp", 300, 300, 194, 194, 0},
  };
  // One flat colour stays the same under any averaging of neighbours, so the middle pixel can be
  // checked after shrinking; only lossy compression needs a tolerance.
  const uint32_t colour = 0x3366CC;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::path file = tmp / c.Name;
    if (file.extension() == ".bmp") {
      // libvips writes no bitmaps; the tool's own writer does.
      TPackedPicture p;
      p.Width = c.W;
      p.Height = c.H;
      p.Pixels.assign(static_cast<size_t>(c.W) * c.H, colour);
      WriteBytes(file, EncodeBmp24(p));
    } else {
      SavePlain(file, c.W, c.H, colour);
    }
    TRgbaImage img = LoadFittedPicture(file.string());
    EXPECT_EQ(img.Width, c.FitW);
    EXPECT_EQ(img.Height, c.FitH);
    // Must stop the test on failure, because the pixel reads below index into this buffer.
    ASSERT_EQ(img.Rgba.size(), static_cast<size_t>(c.FitW) * c.FitH * 4);
    EXPECT_TRUE(Near(RgbAt(img, c.FitW / 2, c.FitH / 2), colour, c.Tolerance)) << std::hex << RgbAt(img, c.FitW / 2, c.FitH / 2);
    EXPECT_EQ(img.Rgba[3], 255);  // no alpha in the file: opaque
  }
}

TEST(PictureLoader, APictureSmallerThanItsPlaceKeepsEveryPixel) {
  TTempFolder tmp;
  // Six different colours in a 3 x 2 picture: any resampling would mix them.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50, 1, 2, 3};
  // The image refers to the array without copying it, so rgb has to stay alive until the file is
  // written. Its 18 bytes are 3 x 2 pixels of 3 bands.
  VImage img = VImage::new_from_memory(const_cast<uint8_t*>(rgb), sizeof rgb, 3, 2, 3, VIPS_FORMAT_UCHAR)
                   .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  img.write_to_file((tmp / "small.png").c_str());
  TRgbaImage got = LoadFittedPicture((tmp / "small.png").string());
  ASSERT_EQ(got.Width, 3);
  ASSERT_EQ(got.Height, 2);
  // The source has three bytes a pixel and the result four: pixel 4 compares result bytes 16 to 18
  // with source bytes 12 to 14, which are 200, 100, 50.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(got.Rgba[i * 4], rgb[i * 3]);
    EXPECT_EQ(got.Rgba[i * 4 + 1], rgb[i * 3 + 1]);
    EXPECT_EQ(got.Rgba[i * 4 + 2], rgb[i * 3 + 2]);
    EXPECT_EQ(got.Rgba[i * 4 + 3], 255);
  }
}

TEST(PictureLoader, APhotoTurnedByItsOrientationTagComesOutUpright) {
  TTempFolder tmp;
  // Upright: 200 wide, 300 high, red above blue. Stored a quarter turn back, with the tag (6) that says
  // "turn right to show", as a phone held upright stores it.
  VImage y = VImage::xyz(200, 300)[1];
  // A black picture times 1 plus an offset per band gives a plain colour, here 220, 20, 20.
  VImage red = VImage::black(200, 300, VImage::option()->set("bands", 3)).linear({1, 1, 1}, {220, 20, 20});
  VImage blue = VImage::black(200, 300, VImage::option()->set("bands", 3)).linear({1, 1, 1}, {20, 20, 220});
  VImage upright = (y < 150).ifthenelse(red, blue).cast(VIPS_FORMAT_UCHAR).copy(
      VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  // Turning by 270 degrees makes the stored picture 300 x 200; the quarter turn right asked for by
  // the tag brings it back to 200 x 300.
  VImage stored = upright.rot(VIPS_ANGLE_D270).copy();
  stored.set(VIPS_META_ORIENTATION, 6);
  stored.write_to_file((tmp / "phone.jpg").c_str());
  // Reads the file back first, so that a tag lost in saving shows up as a broken fixture and not
  // as a loader error.
  VImage header = VImage::new_from_file((tmp / "phone.jpg").c_str());
  ASSERT_EQ(header.width(), 300);
  ASSERT_EQ(header.get_int(VIPS_META_ORIENTATION), 6) << "the test file carries no orientation tag";

  TRgbaImage got = LoadFittedPicture((tmp / "phone.jpg").string());
  // 200 * 194 / 300 = 129.3, so 129 wide. Fitting the stored 300 x 200 shape instead would give
  // 234 x 156.
  EXPECT_EQ(got.Width, 129);
  EXPECT_EQ(got.Height, 194);
  // Red meets blue near row 97 of 194. Rows 20 and 174 are far from that edge, where shrinking and
  // JPEG mix the colours.
  EXPECT_TRUE(Near(RgbAt(got, 64, 20), 0xDC1414, 12)) << std::hex << RgbAt(got, 64, 20);
  EXPECT_TRUE(Near(RgbAt(got, 64, 174), 0x1414DC, 12)) << std::hex << RgbAt(got, 64, 174);
}

TEST(PictureLoader, KeepsTransparencyForTheComposer) {
  TTempFolder tmp;
  SavePlain(tmp / "clear.png", 30, 30, 0xFF00FF, 0);
  SavePlain(tmp / "half.png", 30, 30, 0x00FF00, 128);
  EXPECT_EQ(LoadFittedPicture((tmp / "clear.png").string()).Rgba[3], 0);
  TRgbaImage half = LoadFittedPicture((tmp / "half.png").string());
  EXPECT_EQ(half.Rgba[3], 128);
  // Half transparent green must keep its full 255 and not come back multiplied by its alpha, as
  // about 128.
  EXPECT_EQ(RgbAt(half, 15, 15), 0x00FF00u);
  // One band in the file.
  VImage::black(30, 30).linear({1}, {128}).cast(VIPS_FORMAT_UCHAR).write_to_file((tmp / "grey.png").c_str());
  TRgbaImage grey = LoadFittedPicture((tmp / "grey.png").string());
  EXPECT_EQ(RgbAt(grey, 15, 15), 0x808080u);
  EXPECT_EQ(grey.Rgba[3], 255);
}

// A PNG file that claims Width x Height pixels and holds almost nothing: a bomb for a careless reader.
std::string ClaimedPng(uint32_t Width, uint32_t Height) {
  // The bitwise CRC-32 that PNG uses. The term 0u - (c & 1) is all ones when the low bit is set
  // and zero otherwise, so the polynomial is applied only for a set bit. Bytes are taken as
  // unsigned char, because a negative char would spread its sign over the upper bits.
  auto crc = [](const std::string& Bytes) {
    uint32_t c = 0xFFFFFFFF;
    for (unsigned char b : Bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  // PNG stores numbers with the high byte first: 100000 becomes 00 01 86 A0.
  auto be32 = [](uint32_t V) {
    return std::string{static_cast<char>(V >> 24), static_cast<char>(V >> 16), static_cast<char>(V >> 8),
                       static_cast<char>(V)};
  };
  // The length counts the data only, while the checksum covers type and data together.
  auto chunk = [&](const std::string& Type, const std::string& Data) {
    return be32(static_cast<uint32_t>(Data.size())) + Type + Data + be32(crc(Type + Data));
  };
  // After the two sizes come bit depth 8 and colour type 2, plain RGB, then compression, filter
  // and interlace, all 0.
  std::string ihdr = be32(Width) + be32(Height) + std::string{8, 2, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string(16, '\0')) +
         chunk("IEND", "");
}

TEST(PictureLoader, ABadFileIsNamedWithTheReason) {
  TTempFolder tmp;
  SavePlain(tmp / "good.jpg", 400, 300, 0x808080);
  std::string jpeg = ReadBytes(tmp / "good.jpg");
  // The first half keeps the JPEG's start, so the file is still recognised and fails only when its
  // pixels run out.
  WriteBytes(tmp / "cut.jpg", jpeg.substr(0, jpeg.size() / 2));
  WriteBytes(tmp / "notes.jpg", "this is not a picture\n");
  WriteBytes(tmp / "empty.png", "");
  std::string bmp = EncodeBmp24(TPackedPicture{4, 4, std::vector<uint32_t>(16, 0), 0});
  // Byte 18 is the low byte of the width in a bitmap header, so 4 becomes 127.
  bmp[18] = '\x7F';  // a width far beyond the data
  WriteBytes(tmp / "broken.bmp", bmp);
  WriteBytes(tmp / "bomb.png", ClaimedPng(100000, 100000));
  const std::pair<const char*, const char*> cases[] = {
      {"cut.jpg", "damaged"},
      {"notes.jpg", "not a picture"},
      {"empty.png", "not a picture"},
      {"broken.bmp", ""},
      {"bomb.png", "too big to be a photo (100000 x 100000 pixels)"},
      {"missing.png", ""},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    std::string file = (tmp / name).string();
    try {
      LoadFittedPicture(file);
      ADD_FAILURE() << "no error";
    } catch (const EPackError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the file's path.
      EXPECT_EQ(message.rfind(file + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
