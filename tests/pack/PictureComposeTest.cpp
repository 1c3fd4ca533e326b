#include "pack/PictureCompose.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pack/PictureFit.h"

namespace {

struct TRgba {
  uint8_t R, G, B, A;
};

TRgbaImage Figure(int W, int H, const std::vector<TRgba>& Pixels) {
  TRgbaImage f;
  f.Width = W;
  f.Height = H;
  for (const TRgba& p : Pixels) f.Rgba.insert(f.Rgba.end(), {p.R, p.G, p.B, p.A});
  return f;
}

uint32_t At(const TPackedPicture& P, int X, int Y) { return P.Pixels[static_cast<size_t>(Y) * P.Width + X]; }

// Every pixel outside the figure's place is the key; the figure's place is given by the expected pixels.
void ExpectPicture(const TPackedPicture& P, const TPictureFit& Place, const std::vector<uint32_t>& Expected) {
  ASSERT_EQ(P.Width, kPictureWidth);
  ASSERT_EQ(P.Height, kPictureHeight);
  ASSERT_EQ(P.Pixels.size(), static_cast<size_t>(kPictureWidth * kPictureHeight));
  EXPECT_EQ(At(P, 0, 0), P.Key);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      bool inside = x >= Place.Left && x < Place.Left + Place.Width && y >= Place.Top && y < Place.Top + Place.Height;
      uint32_t want = inside ? Expected[static_cast<size_t>(y - Place.Top) * Place.Width + x - Place.Left] : P.Key;
      ASSERT_EQ(At(P, x, y), want) << "at (" << x << ", " << y << ")";
    }
  }
}

TEST(PictureCompose, CentresTheFigureOnAKeyItDoesNotUse) {
  constexpr uint32_t kKey = 0x7F7F7F;  // a stand-in, replaced by the picture's key below
  struct TCase {
    const char* What;
    int W, H;
    std::vector<TRgba> Pixels;
    uint32_t Key;
    std::vector<uint32_t> Expected;  // kKey where the picture must show its key
  };
  const TCase cases[] = {
      {"opaque", 2, 1, {{1, 2, 3, 255}, {255, 255, 255, 255}}, 0xFF00FF, {0x010203, 0xFFFFFF}},
      {"uses magenta: green key", 2, 1, {{255, 0, 255, 255}, {9, 9, 9, 255}}, 0x00FF00, {0xFF00FF, 0x090909}},
      {"uses magenta and green: cyan key", 3, 1, {{255, 0, 255, 255}, {0, 255, 0, 255}, {0, 0, 0, 255}}, 0x00FFFF,
       {0xFF00FF, 0x00FF00, 0x000000}},
      // Fully transparent: the key, whatever colour it carries; partly: blended over the light face.
      {"alpha edges", 4, 1, {{255, 0, 255, 0}, {255, 0, 0, 128}, {0, 0, 0, 1}, {0, 0, 255, 254}}, 0xFF00FF,
       {kKey, 0xF87878, 0xEFEFEF, 0x0101FF}},
      // Transparent magenta does not take the key away; the same colour visible does.
      {"transparent magenta", 2, 1, {{255, 0, 255, 0}, {7, 7, 7, 255}}, 0xFF00FF, {kKey, 0x070707}},
      {"a blend that comes out as magenta", 2, 1, {{255, 0, 255, 0}, {255, 0, 255, 255}}, 0x00FF00, {kKey, 0xFF00FF}},
      {"all transparent", 1, 2, {{0, 0, 0, 0}, {10, 20, 30, 0}}, 0xFF00FF, {kKey, kKey}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TPackedPicture p = ComposePicture(Figure(c.W, c.H, c.Pixels));
    EXPECT_EQ(p.Key, c.Key);
    std::vector<uint32_t> expected = c.Expected;
    for (uint32_t& e : expected) e = e == kKey ? p.Key : e;
    ExpectPicture(p, FitPicture(c.W, c.H), expected);
  }
}

TEST(PictureCompose, NoPixelOfABusyFigureBecomesTheKey) {
  // A figure as large as the room allows, using every usual key and the first steps after them.
  const TPictureFit room = FitPicture(234, 194);
  std::vector<TRgba> pixels;
  std::vector<uint32_t> expected;
  const uint32_t first[] = {0xFF00FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FE, 0xFF00FD};
  for (int i = 0; i < room.Width * room.Height; ++i) {
    uint32_t c = i < 6 ? first[i] : (static_cast<uint32_t>(i) * 2654435761u) & 0xFFFFFF;
    pixels.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 255});
    expected.push_back(c);
  }
  TPackedPicture p = ComposePicture(Figure(room.Width, room.Height, pixels));
  for (uint32_t c : expected) ASSERT_NE(c, p.Key);
  ExpectPicture(p, room, expected);
}

TEST(PictureCompose, RefusesAFigureThatWasNotShrunkToItsPlace) {
  // The exact button size must have been shrunk to keep the margin; composing must not crop it silently.
  EXPECT_THROW(ComposePicture(Figure(236, 196, std::vector<TRgba>(236 * 196, {0, 0, 0, 255}))), std::logic_error);
  EXPECT_THROW(ComposePicture(Figure(2, 2, std::vector<TRgba>(3, {0, 0, 0, 255}))), std::logic_error);
  EXPECT_THROW(ComposePicture(Figure(0, 0, {})), std::logic_error);
}

}  // namespace

namespace {

TEST(PictureCompose, APairSharesOneKeyThatNeitherFigureUses) {
  // The usual figure is all magenta, the first key tried; the double uses the second, green.
  const TRgbaImage usual = Figure(2, 2, std::vector<TRgba>(4, {255, 0, 255, 255}));
  const TRgbaImage twice = Figure(4, 4, std::vector<TRgba>(16, {0, 255, 0, 255}));
  const TPackedPair p = ComposePicturePair(usual, twice);
  EXPECT_EQ(p.Usual.Key, p.Double.Key);
  EXPECT_NE(p.Usual.Key, 0xFF00FFu);
  EXPECT_NE(p.Usual.Key, 0x00FF00u);
  ASSERT_EQ(p.Double.Width, 2 * kPictureWidth);
  ASSERT_EQ(p.Double.Height, 2 * kPictureHeight);
  const TPictureFit fit = FitPicture(2, 2);
  EXPECT_EQ(At(p.Usual, fit.Left, fit.Top), 0xFF00FFu);
  EXPECT_EQ(At(p.Double, 2 * fit.Left, 2 * fit.Top), 0x00FF00u);
  EXPECT_EQ(At(p.Double, 2 * fit.Left + 3, 2 * fit.Top + 3), 0x00FF00u);
  EXPECT_EQ(At(p.Double, 2 * fit.Left - 1, 2 * fit.Top), p.Double.Key);
  EXPECT_EQ(At(p.Double, 2 * fit.Left + 4, 2 * fit.Top), p.Double.Key);
  // A double that is not exactly twice the usual figure is refused.
  EXPECT_THROW(ComposePicturePair(usual, Figure(5, 4, std::vector<TRgba>(20, {0, 0, 0, 255}))), std::logic_error);
  EXPECT_THROW(ComposePicturePair(usual, Figure(2, 2, std::vector<TRgba>(4, {0, 0, 0, 255}))), std::logic_error);
}

}  // namespace
