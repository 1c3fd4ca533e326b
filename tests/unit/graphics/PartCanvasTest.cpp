// Drawing a part of a picture through a canvas of its own.
#include "platform/graphics/PartCanvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/PixelPicture.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr TColor kPaper = 0xEEEEEE, kInk = 0x0000FF, kFill = 0xFF0000;
const TLegend kLegend = {{'.', kPaper}, {'P', kInk}, {'B', kFill}};

TEST(PartCanvas, DrawsOnlyInsideItsPartAndLeavesTheTargetCanvasAsItWas) {
  struct Case {
    const char* what;
    TRect part;
    std::string expected;
  };
  const Case cases[] = {
      {"whole", {0, 0, 6, 5}, Rows({"PPPPPP", "PBBBBP", "PBBBBP", "PBBBBP", "PPPPPP"})},
      {"inside", {1, 1, 4, 3}, Rows({"......", ".BBB..", ".BBB..", "......", "......"})},
      {"right edge", {4, 0, 6, 5}, Rows({"....PP", "....BP", "....BP", "....BP", "....PP"})},
      {"one pixel", {5, 4, 6, 5}, Rows({"......", "......", "......", "......", ".....P"})},
      {"reaching past the picture", {-3, 3, 9, 9}, Rows({"......", "......", "......", "PBBBBP", "PPPPPP"})},
      {"off the picture", {6, 0, 9, 5}, Rows({"......", "......", "......", "......", "......"})},
      {"far off", {INT32_MIN, INT32_MIN, INT32_MIN + 3, INT32_MAX}, Rows({"......", "......", "......", "......", "......"})},
      {"empty", {3, 3, 2, 2}, Rows({"......", "......", "......", "......", "......"})},
  };
  for (const Case& c : cases) {
    TBitmap target;
    FillSolid(target, 6, 5, kPaper);
    target.Canvas()->Pen()->SetColor(kFill);
    {
      TPartCanvas part(*target.Canvas(), c.part);
      part.Pen()->SetColor(kInk);
      part.Brush()->SetColor(kFill);
      part.Rectangle(0, 0, 6, 5);
    }
    EXPECT_EQ(PictureOf(target, kLegend), c.expected) << c.what;
    EXPECT_EQ(target.Canvas()->Pen()->Color(), kFill) << c.what;
  }
}

TEST(PartCanvas, APartOfAPartIsCutTwice) {
  TBitmap target;
  FillSolid(target, 6, 5, kPaper);
  TPartCanvas outer(*target.Canvas(), {2, 1, 6, 5});
  TPartCanvas inner(outer, {0, 0, 4, 3});
  inner.Brush()->SetColor(kFill);
  inner.FillRect({0, 0, 6, 5});
  EXPECT_EQ(PictureOf(target, kLegend), Rows({"......", "..BB..", "..BB..", "......", "......"}));
}

}  // namespace
