// Drawing at a device scale: logical coordinates in, device pixels out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphics/PixelPicture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DeviceScale.h"
#include "platform/graphics/ScaledSurface.h"
#include "platform/system/SysUtils.h"

namespace {

constexpr TColor kPaper = 0xEEEEEE;
constexpr TColor kInk = 0x0000FF;
constexpr TColor kOther = 0xFF0000;

uint32_t Px(TColor c) { return ColorToPixel(ColorToRGB(c)); }

void Paper(TScaledSurface& s, int w, int h, double scale) {
  s.SetSize(w, h, TDeviceScale(scale));
  const TSurface d = s.Surface();
  for (int y = 0; y < d.Height; ++y)
    for (int x = 0; x < d.Width; ++x) d.Row(y)[x] = Px(kPaper);
}

// The device picture as text, legend-coded.
std::string DevicePicture(TScaledSurface& s, const TLegend& legend) {
  const TSurface d = s.Surface();
  return PictureOf(d.Width, d.Height, [&](int x, int y) { return static_cast<TColor>(PixelToColor(d.Row(y)[x])); },
                   legend);
}

TEST(DeviceScale, LogicalAndDeviceEdgesAgreeEverywhere) {
  for (const double f : {1.0, 1.25, 1.5, 2.0, 1080.0 / 597.0, 3.0}) {
    SCOPED_TRACE("scale " + std::to_string(f));
    const TDeviceScale s(f);
    for (int64_t l = -60; l < 400; ++l) {
      ASSERT_LE(s.ToDevice(l), s.ToDevice(l + 1));
      ASSERT_EQ(s.ToDevice(l), static_cast<int32_t>(std::floor(static_cast<double>(l) * f + 0.5)));
      // Every device pixel of a logical pixel's span goes back to it, below zero too.
      for (int64_t d = s.ToDevice(l); d < s.ToDevice(l + 1); ++d) ASSERT_EQ(s.ToLogical(d), l) << "device " << d;
    }
  }
  // Values that cannot scale are taken as 1.
  for (const double bad : {0.0, 0.5, -2.0, std::nan(""), HUGE_VAL}) EXPECT_TRUE(TDeviceScale(bad).IsOne());
  // Far values saturate rather than wrap.
  EXPECT_EQ(TDeviceScale(2).ToDevice(int64_t{INT32_MAX}), INT32_MAX);
  EXPECT_EQ(TDeviceScale(2).ToDevice(int64_t{INT32_MIN}), INT32_MIN);
}

TEST(ScaledCanvas, FillsAndOutlinesCoverTheirLogicalPixelsDevicePixels) {
  const TLegend legend = {{'.', kPaper}, {'I', kInk}, {'O', kOther}};
  struct Case {
    double scale;
    std::string expected;
  };
  // Rectangle (0, 0)-(3, 3) with an outline in ink and an inside in the other colour; a fill right of it.
  const Case cases[] = {
      {2, Rows({"IIIIIIOOOO", "IIIIIIOOOO", "IIOOIIOOOO", "IIOOIIOOOO", "IIIIIIOOOO", "IIIIIIOOOO",
                "..........", ".........."})},
      // 1.5: logical edges 0, 1, 2, 3, 4, 5 fall on device 0, 2, 3, 5, 6, 8 (halves round up).
      {1.5, Rows({"IIIIIOOO", "IIIIIOOO", "IIOIIOOO", "IIIIIOOO", "IIIIIOOO", "........"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    TScaledSurface s;
    Paper(s, 5, 4, c.scale);
    TCanvas& cv = *s.Canvas();
    cv.Pen()->SetColor(kInk);
    cv.Brush()->SetColor(kOther);
    cv.Rectangle(0, 0, 3, 3);
    cv.FillRect(Rect(3, 0, 5, 3));
    EXPECT_EQ(DevicePicture(s, legend), c.expected);
  }
}

TEST(ScaledCanvas, NeighbouringRectanglesNeitherOverlapNorLeaveGaps) {
  for (const double f : {1.25, 1.5, 1.75, 2.5, 1080.0 / 597.0}) {
    SCOPED_TRACE("scale " + std::to_string(f));
    TScaledSurface s;
    Paper(s, 40, 2, f);
    TCanvas& cv = *s.Canvas();
    // Alternating colours, one to seven logical pixels wide, edge to edge.
    int x = 0;
    for (int i = 0; x < 40; ++i) {
      const int w = 1 + i % 7;
      cv.Brush()->SetColor(i % 2 ? kInk : kOther);
      cv.FillRect(Rect(x, 0, x + w, 1));
      x += w;
    }
    const TSurface d = s.Surface();
    // Every device column of the first logical row is painted, and by the rectangle its logical pixel is in.
    x = 0;
    for (int i = 0; x < 40; ++i) {
      const int w = 1 + i % 7;
      const TDeviceScale sc(f);
      for (int32_t dx = sc.ToDevice(x); dx < sc.ToDevice(std::min(x + w, 40)); ++dx)
        ASSERT_EQ(d.Row(0)[dx], Px(i % 2 ? kInk : kOther)) << "device column " << dx;
      x += w;
    }
  }
}

TEST(ScaledCanvas, DeviceRowsGiveFinerShadingThanLogicalOnes) {
  for (const double f : {2.0, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(f));
    TScaledSurface s;
    Paper(s, 4, 10, f);
    TCanvas& cv = *s.Canvas();
    const TRect r = Rect(0, 2, 4, 8);
    const int n = cv.DeviceRows(r);
    EXPECT_EQ(n, TDeviceScale(f).ToDevice(8) - TDeviceScale(f).ToDevice(2));
    for (int i = 0; i < n; ++i) cv.FillDeviceRow(r, i, static_cast<TColor>(i));
    const TSurface d = s.Surface();
    const int top = TDeviceScale(f).ToDevice(2);
    for (int i = 0; i < n; ++i) EXPECT_EQ(d.Row(top + i)[1], Px(static_cast<TColor>(i)));
    EXPECT_EQ(d.Row(top - 1)[1], Px(kPaper));
    EXPECT_EQ(d.Row(top + n)[1], Px(kPaper));
  }
}

TEST(ScaledCanvas, SinglePixelsAndReadingBackAreLogical) {
  TScaledSurface s;
  Paper(s, 4, 4, 2);
  s.Canvas()->SetPixel(1, 2, kInk);
  const TSurface d = s.Surface();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(d.Row(y)[x], Px((x / 2 == 1 && y / 2 == 2) ? kInk : kPaper)) << x << ", " << y;
  EXPECT_EQ(s.Canvas()->Pixels(1, 2), kInk);
  EXPECT_EQ(s.Canvas()->Pixels(2, 2), kPaper);
  EXPECT_EQ(s.Canvas()->Pixels(4, 0), -1);
}

// Ink of text drawn at (0, 0) on a white surface at the scale, as coverage levels per device pixel.
std::vector<int> TextInk(double scale, int& w, int& h) {
  TScaledSurface s;
  s.SetSize(40, 20, TDeviceScale(scale));
  TCanvas& cv = *s.Canvas();
  cv.Brush()->SetColor(clWhite);
  cv.FillRect(Rect(0, 0, 40, 20));
  cv.Font()->SetName("DejaVu Sans");
  cv.Font()->SetHeight(-11);
  cv.Font()->SetColor(clBlack);
  cv.Brush()->SetStyle(bsClear);
  cv.TextOut(2, 2, "Ag");
  const TSurface d = s.Surface();
  w = d.Width;
  h = d.Height;
  std::vector<int> ink;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ink.push_back(255 - static_cast<int>(d.Row(y)[x] & 0xFF));
  return ink;
}

TEST(ScaledCanvas, TextIsRasterisedAtTheDeviceSizeNotEnlarged) {
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
  const std::vector<int> one = TextInk(1, w1, h1);
  const std::vector<int> two = TextInk(2, w2, h2);
  ASSERT_EQ(w2, 2 * w1);
  auto inkBox = [](const std::vector<int>& ink, int w, int h) {
    TRect box{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (ink[static_cast<size_t>(y * w + x)] > 0)
          box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
    return box;
  };
  const TRect b1 = inkBox(one, w1, h1), b2 = inkBox(two, w2, h2);
  ASSERT_FALSE(b1.IsEmpty());
  // About twice as wide and tall, starting where the logical position puts it.
  EXPECT_NEAR(b2.Width(), 2 * b1.Width(), 3);
  EXPECT_NEAR(b2.Height(), 2 * b1.Height(), 3);
  EXPECT_NEAR(b2.Left, 2 * b1.Left, 2);
  // Not the 1x glyphs doubled: the doubled picture would have each 2x2 block of one level.
  int blocksUneven = 0;
  for (int y = 0; y + 1 < h2; y += 2)
    for (int x = 0; x + 1 < w2; x += 2) {
      const int a = two[static_cast<size_t>(y * w2 + x)], b = two[static_cast<size_t>(y * w2 + x + 1)],
                c = two[static_cast<size_t>((y + 1) * w2 + x)], d = two[static_cast<size_t>((y + 1) * w2 + x + 1)];
      if (a != b || a != c || a != d) ++blocksUneven;
    }
  EXPECT_GT(blocksUneven, 10);
}

// A green disc on a magenta key colour, 20 x 20.
std::unique_ptr<TBitmap> KeyedDisc(int size, TColor inside) {
  auto b = std::make_unique<TBitmap>();
  b->SetSize(size, size);
  TCanvas& c = *b->Canvas();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      c.SetPixel(x, y, dx * dx + dy * dy < size * size / 9.0 ? inside : RGB(255, 0, 255));
    }
  b->SetTransparentColor(RGB(255, 0, 255));
  b->SetTransparent(true);
  return b;
}

TEST(ScaledCanvas, AKeyedPictureHasNoKeyColouredFringeAtAnyScale) {
  for (const double f : {1.5, 2.0, 3.0}) {
    SCOPED_TRACE("scale " + std::to_string(f));
    const std::unique_ptr<TBitmap> disc = KeyedDisc(20, RGB(0, 200, 0));
    TScaledSurface s;
    s.SetSize(30, 30, TDeviceScale(f));
    s.Canvas()->Brush()->SetColor(clWhite);
    s.Canvas()->FillRect(Rect(0, 0, 30, 30));
    s.Canvas()->Draw(5, 5, disc.get());
    const TSurface d = s.Surface();
    int green = 0;
    for (int y = 0; y < d.Height; ++y)
      for (int x = 0; x < d.Width; ++x) {
        const uint32_t p = d.Row(y)[x];
        if (p == Px(clWhite)) continue;
        ++green;
        // Only the disc's own colour, smoothed among its own pixels: no red or blue from the key.
        EXPECT_EQ(p & 0xFF00FF, 0u) << "at " << x << ", " << y << ": " << std::hex << p;
      }
    // The disc covers about its share of the device pixels.
    const double expected = 3.14159 * (20 * f / 3) * (20 * f / 3);
    EXPECT_NEAR(green, expected, expected * 0.15);
  }
}

TEST(ScaledCanvas, ADoubleSizePictureIsDrawnFromAScaleOfOneAndAHalf) {
  auto one = std::make_unique<TBitmap>();
  one->SetSize(4, 4);
  one->Canvas()->Brush()->SetColor(kOther);
  one->Canvas()->FillRect(Rect(0, 0, 4, 4));
  auto twice = std::make_unique<TBitmap>();
  twice->SetSize(8, 8);
  twice->Canvas()->Brush()->SetColor(kInk);
  twice->Canvas()->FillRect(Rect(0, 0, 8, 8));
  one->SetDoubleSize(std::move(twice));
  for (const auto& [f, color] : std::vector<std::pair<double, TColor>>{{1.25, kOther}, {1.5, kInk}, {2, kInk}, {3, kInk}}) {
    SCOPED_TRACE("scale " + std::to_string(f));
    TScaledSurface s;
    Paper(s, 6, 6, f);
    s.Canvas()->Draw(1, 1, one.get());
    EXPECT_EQ(s.Canvas()->Pixels(2, 2), color);
  }
  // A copy takes it along; one of another size is refused and the picture keeps the one it has.
  TBitmap copy;
  copy.Assign(one.get());
  ASSERT_NE(copy.DoubleSize(), nullptr);
  EXPECT_EQ(copy.DoubleSize()->Width(), 8);
  auto wrong = std::make_unique<TBitmap>();
  wrong->SetSize(7, 8);
  EXPECT_THROW(copy.SetDoubleSize(std::move(wrong)), EInvalidGraphic);
  EXPECT_NE(copy.DoubleSize(), nullptr);
}

// One-pixel squares of red and blue soften into each other under any filter: a double-size picture
// drawn at scale 2 must reach the screen exactly as its file holds it, key colour see-through.
TEST(ScaledCanvas, ADoubleSizePictureAtItsOwnSizeIsDrawnPixelForPixel) {
  const uint32_t red = Px(RGB(200, 20, 20)), blue = Px(RGB(20, 20, 200)), key = Px(RGB(255, 0, 255));
  for (const bool keyed : {false, true}) {
    SCOPED_TRACE(keyed ? "keyed" : "opaque");
    auto one = std::make_unique<TBitmap>();
    one->SetSize(5, 4);
    auto twice = std::make_unique<TBitmap>();
    twice->SetSize(10, 8);
    const TSurface t = twice->Surface();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) t.Row(y)[x] = keyed && x == 0 && y == 0 ? key : (x + y) % 2 ? blue : red;
    twice->PixelsChanged();
    one->SetDoubleSize(std::move(twice));
    one->SetTransparentColor(RGB(255, 0, 255));
    one->SetTransparent(keyed);
    TScaledSurface s;
    Paper(s, 8, 6, 2);
    s.Canvas()->Draw(1, 1, one.get());
    const TSurface d = s.Surface();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x) {
        const uint32_t want = keyed && x == 0 && y == 0 ? Px(kPaper) : (x + y) % 2 ? blue : red;
        ASSERT_EQ(d.Row(2 + y)[2 + x], want) << "at " << x << ", " << y;
      }
  }
}

TEST(ScaledCanvas, AChangedPictureIsResampledAgain) {
  TBitmap b;
  b.SetSize(4, 4);
  b.Canvas()->Brush()->SetColor(kOther);
  b.Canvas()->FillRect(Rect(0, 0, 4, 4));
  TScaledSurface s;
  Paper(s, 6, 6, 2);
  s.Canvas()->Draw(0, 0, &b);
  EXPECT_EQ(s.Canvas()->Pixels(1, 1), kOther);
  b.Canvas()->Brush()->SetColor(kInk);
  b.Canvas()->FillRect(Rect(0, 0, 4, 4));
  s.Canvas()->Draw(0, 0, &b);
  EXPECT_EQ(s.Canvas()->Pixels(1, 1), kInk);
}

}  // namespace
