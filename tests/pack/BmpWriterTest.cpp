#include "pack/BmpWriter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/graphics/Bitmap.h"

namespace {

TPackedPicture Pattern(int W, int H) {
  TPackedPicture p;
  p.Width = W;
  p.Height = H;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) p.Pixels.push_back(static_cast<uint32_t>(x * 0x010307 + y * 0x0B0501) & 0xFFFFFF);
  }
  p.Key = p.Pixels[0];
  return p;
}

uint32_t Field(const std::string& Bytes, size_t At, int Size) {
  uint32_t v = 0;
  for (int i = Size - 1; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(Bytes[At + i]);
  return v;
}

// What the board itself reads from the file.
void ExpectBoardReadsBack(const TPackedPicture& P, const std::string& Bytes) {
  char name[] = "/tmp/pb-bmp-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, Bytes.data(), Bytes.size()), static_cast<ssize_t>(Bytes.size()));
  close(fd);
  TBitmap b;
  b.LoadFromFile(name);
  unlink(name);
  ASSERT_EQ(b.Width(), P.Width);
  ASSERT_EQ(b.Height(), P.Height);
  for (size_t i = 0; i < P.Pixels.size(); ++i) {
    ASSERT_EQ(b.Bits()[i] & 0xFFFFFF, P.Pixels[i]) << "pixel " << i % P.Width << ", " << i / P.Width;
  }
}

TEST(BmpWriter, WritesA24BitBitmapThatTheBoardReadsBackPixelForPixel) {
  struct TCase {
    int W, H;
    uint32_t Stride;
  };
  // The button size needs no row padding; the odd widths show that padding is written and read right.
  const TCase cases[] = {{236, 196, 708}, {5, 3, 16}, {1, 1, 4}, {2, 7, 8}, {3, 2, 12}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    TPackedPicture p = Pattern(c.W, c.H);
    std::string bytes = EncodeBmp24(p);
    ASSERT_EQ(bytes.size(), 54 + c.Stride * c.H);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Field(bytes, 2, 4), bytes.size());
    EXPECT_EQ(Field(bytes, 10, 4), 54u);
    EXPECT_EQ(Field(bytes, 14, 4), 40u);
    EXPECT_EQ(Field(bytes, 22, 4), static_cast<uint32_t>(c.H));  // positive: bottom-up, as every reader knows
    EXPECT_EQ(Field(bytes, 28, 2), 24u);
    EXPECT_EQ(Field(bytes, 30, 4), 0u);
    ExpectBoardReadsBack(p, bytes);
    EXPECT_EQ(EncodeBmp24(p), bytes);
  }
}

TEST(BmpWriter, RefusesAPictureWhosePixelsDoNotMatchItsSize) {
  TPackedPicture p = Pattern(4, 4);
  p.Pixels.pop_back();
  EXPECT_THROW(EncodeBmp24(p), std::logic_error);
  EXPECT_THROW(EncodeBmp24(TPackedPicture{}), std::logic_error);
}

}  // namespace
