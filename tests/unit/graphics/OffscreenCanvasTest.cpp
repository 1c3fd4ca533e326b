// Drawing a part of a picture off screen and copying it out with BitBlt.
#include "platform/graphics/OffscreenCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/PixelPicture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/SysUtils.h"

namespace {

constexpr TColor kPaper = 0xEEEEEE, kInk = 0x0000FF, kFill = 0xFF0000;
const TLegend kLegend = {{'.', kPaper}, {'P', kInk}, {'B', kFill}};

// Draws, in picture coordinates, a frame round a 6 x 5 picture with a filled inside.
void DrawPicture(TCanvas& c) {
  c.Pen()->SetColor(kInk);
  c.Brush()->SetColor(kFill);
  c.Rectangle(0, 0, 6, 5);
}

TEST(OffscreenCanvas, DrawsInThePicturesCoordinatesAndCopiesOutOnlyItsPart) {
  struct Case {
    const char* what;
    TRect part;
    std::string expected;  // the 6 x 5 target after the copy to the part's place
  };
  const Case cases[] = {
      {"whole", {0, 0, 6, 5}, Rows({"PPPPPP", "PBBBBP", "PBBBBP", "PBBBBP", "PPPPPP"})},
      {"inside", {1, 1, 4, 3}, Rows({"......", ".BBB..", ".BBB..", "......", "......"})},
      {"right edge", {4, 0, 6, 5}, Rows({"....PP", "....BP", "....BP", "....BP", "....PP"})},
      {"one pixel", {5, 4, 6, 5}, Rows({"......", "......", "......", "......", ".....P"})},
      {"reaching past the picture", {-3, 3, 9, 9}, Rows({"......", "......", "......", "PBBBBP", "PPPPPP"})},
  };
  for (const Case& c : cases) {
    TOffscreenCanvas part(c.part);
    EXPECT_EQ(part.ClipRect(), c.part) << c.what;
    DrawPicture(part);
    TBitmap target;
    FillSolid(target, 6, 5, kPaper);
    const TRect p = part.Part();
    EXPECT_TRUE(BitBlt(target.Canvas()->Handle(), p.Left, p.Top, p.Width(), p.Height(), part.Handle(), p.Left, p.Top,
                       SRCCOPY))
        << c.what;
    EXPECT_EQ(PictureOf(target, kLegend), c.expected) << c.what;
  }
}

TEST(OffscreenCanvas, AnEmptyPartHasNowhereToDraw) {
  for (const TRect r : {TRect{}, TRect{5, 5, 5, 9}, TRect{3, 3, 1, 1}}) {
    TOffscreenCanvas part(r);
    EXPECT_TRUE(part.ClipRects().empty());
    DrawPicture(part);  // must not fail
    TBitmap target;
    FillSolid(target, 2, 2, kPaper);
    EXPECT_FALSE(BitBlt(target.Canvas()->Handle(), 0, 0, 2, 2, part.Handle(), 0, 0, SRCCOPY));
  }
}

TEST(OffscreenCanvas, APartLargerThanABitmapMayBeIsRefused) {
  EXPECT_THROW(TOffscreenCanvas({0, 0, 1 << 14, 1 << 14}), EOutOfResources);
  EXPECT_THROW(TOffscreenCanvas({INT32_MIN, 0, INT32_MAX, 1}), EOutOfResources);
}

TEST(CanvasBitBlt, CopiesTheRectangleClippedOnBothSides) {
  TBitmap source;
  FillFromRows(source, {"PB", "BP"}, kLegend);
  struct Case {
    const char* what;
    int x, y, w, h, xs, ys;
    std::string expected;
  };
  const Case cases[] = {
      {"whole", 1, 1, 2, 2, 0, 0, Rows({"....", ".PB.", ".BP.", "...."})},
      {"off the target's left and top", -1, -1, 2, 2, 0, 0, Rows({"P...", "....", "....", "...."})},
      {"off the target's right and bottom", 3, 3, 2, 2, 0, 0, Rows({"....", "....", "....", "...P"})},
      {"source partly off its picture", 0, 0, 3, 3, -1, -1, Rows({"....", ".PB.", ".BP.", "...."})},
      {"source wholly off its picture", 0, 0, 2, 2, 2, 0, Rows({"....", "....", "....", "...."})},
      {"nothing wide", 0, 0, 0, 2, 0, 0, Rows({"....", "....", "....", "...."})},
      {"far away", INT32_MAX - 1, INT32_MIN, 2, 2, 0, 0, Rows({"....", "....", "....", "...."})},
  };
  for (const Case& c : cases) {
    TBitmap target;
    FillSolid(target, 4, 4, kPaper);
    EXPECT_TRUE(BitBlt(target.Canvas()->Handle(), c.x, c.y, c.w, c.h, source.Canvas()->Handle(), c.xs, c.ys, SRCCOPY))
        << c.what;
    EXPECT_EQ(PictureOf(target, kLegend), c.expected) << c.what;
  }
}

TEST(CanvasBitBlt, OnlyTheCopyOperationIsKnown) {
  TBitmap source, target;
  FillSolid(source, 2, 2, kInk);
  FillSolid(target, 2, 2, kPaper);
  EXPECT_FALSE(BitBlt(target.Canvas()->Handle(), 0, 0, 2, 2, source.Canvas()->Handle(), 0, 0, 0x00EE0086));
  EXPECT_EQ(PictureOf(target, kLegend), Rows({"..", ".."}));
}

}  // namespace
