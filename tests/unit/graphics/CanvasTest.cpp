#include "platform/graphics/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/PixelPicture.h"
#include "platform/graphics/Bitmap.h"

namespace {

constexpr TColor kPaper = 0xEEEEEE;
constexpr TColor kPen = 0x0000FF;
constexpr TColor kBrush = 0xFF0000;
const TLegend kLegend = {{'.', kPaper}, {'P', kPen}, {'B', kBrush}};

// A paper-coloured bitmap whose canvas has the test pen and brush.
void Prepare(TBitmap& b, int w, int h) {
  FillSolid(b, w, h, kPaper);
  b.Canvas()->Pen()->SetColor(kPen);
  b.Canvas()->Brush()->SetColor(kBrush);
}

// ---- Rectangle ----

struct RectangleCase {
  const char* what;
  int x1, y1, x2, y2;
  TBrushStyle brush;
  std::string expected;
};

TEST(CanvasRectangle, OutlineOnTheFirstAndLastColumnsAndRowsInsideFilledByTheBrush) {
  const RectangleCase cases[] = {
      {"solid brush", 1, 1, 5, 4, bsSolid, Rows({"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"})},
      {"clear brush", 1, 1, 5, 4, bsClear, Rows({"......", ".PPPP.", ".P..P.", ".PPPP.", "......"})},
      {"corners swapped", 5, 4, 1, 1, bsSolid, Rows({"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"})},
      {"x swapped only", 5, 1, 1, 4, bsSolid, Rows({"......", ".PPPP.", ".PBBP.", ".PPPP.", "......"})},
      {"whole bitmap", 0, 0, 6, 5, bsSolid, Rows({"PPPPPP", "PBBBBP", "PBBBBP", "PBBBBP", "PPPPPP"})},
      {"one column wide", 2, 1, 3, 4, bsSolid, Rows({"......", "..P...", "..P...", "..P...", "......"})},
      {"two wide: no inside", 2, 1, 4, 4, bsSolid, Rows({"......", "..PP..", "..PP..", "..PP..", "......"})},
      {"clipped at the left", -3, 1, 3, 4, bsSolid, Rows({"......", "PPP...", "BBP...", "PPP...", "......"})},
      {"clipped at the right", 3, 1, 10, 4, bsSolid, Rows({"......", "...PPP", "...PBB", "...PPP", "......"})},
      {"clipped at the top", 1, -3, 5, 2, bsSolid, Rows({".PBBP.", ".PPPP.", "......", "......", "......"})},
      {"clipped at the bottom", 1, 3, 5, 9, bsSolid, Rows({"......", "......", "......", ".PPPP.", ".PBBP."})},
      {"outline all outside", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, bsSolid,
       Rows({"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB"})},
      {"outline all outside, clear", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, bsClear,
       Rows({"......", "......", "......", "......", "......"})},
      {"extremes swapped", INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, bsSolid,
       Rows({"BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB", "BBBBBB"})},
      {"rows inside, columns far out", INT32_MIN, 1, INT32_MAX, 4, bsSolid,
       Rows({"......", "PPPPPP", "BBBBBB", "PPPPPP", "......"})},
      {"columns inside, rows far out", 1, INT32_MIN, 5, INT32_MAX, bsSolid,
       Rows({".PBBP.", ".PBBP.", ".PBBP.", ".PBBP.", ".PBBP."})},
      {"entirely left", INT32_MIN, 0, -1, 5, bsSolid, Rows({"......", "......", "......", "......", "......"})},
      {"entirely below", 0, 5, 6, INT32_MAX, bsSolid, Rows({"......", "......", "......", "......", "......"})},
  };
  for (const RectangleCase& c : cases) {
    TBitmap b;
    Prepare(b, 6, 5);
    b.Canvas()->Brush()->SetStyle(c.brush);
    b.Canvas()->Rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PictureOf(b, kLegend), c.expected) << c.what;
  }
}

// ---- MoveTo / LineTo ----

struct LineCase {
  const char* what;
  int x0, y0, x1, y1;
  std::string expected;
};

TEST(CanvasLine, LeavesOutTheEndPointInEveryDirection) {
  const LineCase cases[] = {
      {"right", 1, 1, 5, 1, Rows({".......", ".PPPP..", ".......", ".......", ".......", ".......", "......."})},
      {"left", 5, 1, 1, 1, Rows({".......", "..PPPP.", ".......", ".......", ".......", ".......", "......."})},
      {"down", 1, 0, 1, 3, Rows({".P.....", ".P.....", ".P.....", ".......", ".......", ".......", "......."})},
      {"up", 1, 3, 1, 0, Rows({".......", ".P.....", ".P.....", ".P.....", ".......", ".......", "......."})},
      {"diagonal down", 0, 0, 3, 3, Rows({"P......", ".P.....", "..P....", ".......", ".......", ".......", "......."})},
      {"diagonal up", 3, 3, 0, 0, Rows({".......", ".P.....", "..P....", "...P...", ".......", ".......", "......."})},
      {"anti-diagonal", 0, 6, 6, 0, Rows({".......", ".....P.", "....P..", "...P...", "..P....", ".P.....", "P......"})},
      {"shallow forward", 0, 0, 6, 2, Rows({"PP.....", "..PPP..", ".....P.", ".......", ".......", ".......", "......."})},
      {"shallow backward", 6, 2, 0, 0, Rows({".P.....", "..PPP..", ".....PP", ".......", ".......", ".......", "......."})},
      {"steep forward", 0, 0, 2, 6, Rows({"P......", "P......", ".P.....", ".P.....", ".P.....", "..P....", "......."})},
      {"steep backward", 2, 6, 0, 0, Rows({".......", "P......", ".P.....", ".P.....", ".P.....", "..P....", "..P...."})},
      {"a point: nothing", 3, 3, 3, 3, Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
  };
  for (const LineCase& c : cases) {
    TBitmap b;
    Prepare(b, 7, 7);
    b.Canvas()->MoveTo(c.x0, c.y0);
    b.Canvas()->LineTo(c.x1, c.y1);
    EXPECT_EQ(PictureOf(b, kLegend), c.expected) << c.what;
    EXPECT_EQ(b.Canvas()->PenPos(), Point(c.x1, c.y1)) << c.what;
  }
}

TEST(CanvasLine, ConsecutiveLinesMeetWithoutGapsOrDoubles) {
  // Each line starts where the last one ended, so the end point left out by one is the start of the next.
  TBitmap b;
  Prepare(b, 6, 5);
  TCanvas* c = b.Canvas();
  c->MoveTo(1, 3);
  c->LineTo(1, 1);
  c->LineTo(5, 1);
  c->Pen()->SetColor(kBrush);
  c->MoveTo(4, 1);
  c->LineTo(4, 3);
  c->LineTo(1, 3);
  EXPECT_EQ(PictureOf(b, kLegend), Rows({"......", ".PPPB.", ".P..B.", ".PBBB.", "......"}));
}

TEST(CanvasLine, FarAwayEndPointsAreClippedExactly) {
  // Lines from and to the ends of the coordinate range: only the pixels on the bitmap change, as the
  // same line between near points would draw them, and the call costs no more than the bitmap's size.
  const int kMax = INT32_MAX, kMin = INT32_MIN;
  const LineCase cases[] = {
      {"horizontal through", kMin, 3, kMax, 3,
       Rows({".......", ".......", ".......", "PPPPPPP", ".......", ".......", "......."})},
      {"horizontal backward", kMax, 3, kMin, 3,
       Rows({".......", ".......", ".......", "PPPPPPP", ".......", ".......", "......."})},
      {"vertical through", 2, kMax, 2, kMin,
       Rows({"..P....", "..P....", "..P....", "..P....", "..P....", "..P....", "..P...."})},
      {"diagonal corner to corner", kMin, kMin, kMax, kMax,
       Rows({"P......", ".P.....", "..P....", "...P...", "....P..", ".....P.", "......P"})},
      {"diagonal backward", kMax, kMax, kMin, kMin,
       Rows({"P......", ".P.....", "..P....", "...P...", "....P..", ".....P.", "......P"})},
      {"anti-diagonal", 6 - kMax, kMax, kMax, 6 - kMax,
       Rows({"......P", ".....P.", "....P..", "...P...", "..P....", ".P.....", "P......"})},
      {"nearly flat, far ends", kMin, 0, kMax, 6,
       Rows({".......", ".......", ".......", "PPPPPPP", ".......", ".......", "......."})},
      {"nearly upright, far ends", 0, kMin, 6, kMax,
       Rows({"...P...", "...P...", "...P...", "...P...", "...P...", "...P...", "...P..."})},
      {"from inside to the far right", 3, 3, kMax, 3,
       Rows({".......", ".......", ".......", "...PPPP", ".......", ".......", "......."})},
      {"from the far left to inside", kMin, 2, 3, 2,
       Rows({".......", ".......", "PPP....", ".......", ".......", ".......", "......."})},
      {"from inside along the diagonal", 3, 3, kMax, kMax,
       Rows({".......", ".......", ".......", "...P...", "....P..", ".....P.", "......P"})},
      {"passing above", kMin, -1, kMax, -1,
       Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
      {"slanted, missing the bitmap", kMin, kMin, kMin + 1, kMax,
       Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
      {"slanted, far below", kMin, kMax - 1, kMax, kMax,
       Rows({".......", ".......", ".......", ".......", ".......", ".......", "......."})},
  };
  for (const LineCase& c : cases) {
    TBitmap b;
    Prepare(b, 7, 7);
    b.Canvas()->MoveTo(c.x0, c.y0);
    b.Canvas()->LineTo(c.x1, c.y1);
    EXPECT_EQ(PictureOf(b, kLegend), c.expected) << c.what;
  }
}

TEST(CanvasLine, ClearPenDrawsNothingButMovesThePen) {
  TBitmap b;
  Prepare(b, 4, 2);
  b.Canvas()->Pen()->SetStyle(psClear);
  b.Canvas()->MoveTo(0, 0);
  b.Canvas()->LineTo(4, 0);
  EXPECT_EQ(PictureOf(b, kLegend), Rows({"....", "...."}));
  EXPECT_EQ(b.Canvas()->PenPos(), Point(4, 0));
}

// ---- Draw ----

// A 3 x 3 source whose every pixel has its own colour, so that any shift shows.
const TLegend kSourceLegend = {{'.', kPaper}, {'a', 0x000011}, {'b', 0x000022}, {'c', 0x000033},
                               {'d', 0x001100}, {'e', 0x002200}, {'f', 0x003300},
                               {'g', 0x110000}, {'h', 0x220000}, {'i', 0x330000}};

struct DrawCase {
  const char* what;
  int x, y;
  std::string expected;
};

TEST(CanvasDraw, CopiesTheBitmapClippedAtEachSide) {
  const DrawCase cases[] = {
      {"inside", 1, 1, Rows({".....", ".abc.", ".def.", ".ghi.", "....."})},
      {"left", -1, 1, Rows({".....", "bc...", "ef...", "hi...", "....."})},
      {"right", 3, 1, Rows({".....", "...ab", "...de", "...gh", "....."})},
      {"top", 1, -2, Rows({".ghi.", ".....", ".....", ".....", "....."})},
      {"bottom", 1, 4, Rows({".....", ".....", ".....", ".....", ".abc."})},
      {"top-left corner", -2, -2, Rows({"i....", ".....", ".....", ".....", "....."})},
      {"bottom-right corner", 4, 4, Rows({".....", ".....", ".....", ".....", "....a"})},
      {"just past the left", -3, 0, Rows({".....", ".....", ".....", ".....", "....."})},
      {"just past the right", 5, 0, Rows({".....", ".....", ".....", ".....", "....."})},
      {"far top-left", INT32_MIN, INT32_MIN, Rows({".....", ".....", ".....", ".....", "....."})},
      {"far bottom-right", INT32_MAX, INT32_MAX, Rows({".....", ".....", ".....", ".....", "....."})},
      {"far right, same rows", INT32_MAX - 1, 1, Rows({".....", ".....", ".....", ".....", "....."})},
  };
  TBitmap source;
  FillFromRows(source, {"abc", "def", "ghi"}, kSourceLegend);
  for (const DrawCase& c : cases) {
    TBitmap b;
    Prepare(b, 5, 5);
    b.Canvas()->Draw(c.x, c.y, &source);
    EXPECT_EQ(PictureOf(b, kSourceLegend), c.expected) << c.what;
  }
}

TEST(CanvasDraw, TransparentLeavesOutOnlyPixelsOfTheTransparentColour) {
  // 'a' is the key; 'b' differs from it in the lowest bit of one channel and must still be drawn.
  const TLegend legend = {{'.', kPaper}, {'a', 0x102030}, {'b', 0x102031}, {'c', 0x000000}, {'d', 0xFFFFFF}};
  TBitmap source;
  FillFromRows(source, {"aba", "cad", "aaa"}, legend);
  struct Case {
    const char* what;
    bool transparent;
    TColor key;
    std::string expected;
  };
  const Case cases[] = {
      {"opaque", false, 0x102030, Rows({".....", ".aba.", ".cad.", ".aaa.", "....."})},
      {"key a", true, 0x102030, Rows({".....", "..b..", ".c.d.", ".....", "....."})},
      {"key b", true, 0x102031, Rows({".....", ".a.a.", ".cad.", ".aaa.", "....."})},
      {"key black", true, 0x000000, Rows({".....", ".aba.", "..ad.", ".aaa.", "....."})},
      {"key not in the picture", true, 0x445566, Rows({".....", ".aba.", ".cad.", ".aaa.", "....."})},
      {"key with a high byte", true, 0x12102030, Rows({".....", "..b..", ".c.d.", ".....", "....."})},
      {"key unset: the bottom-left pixel's", true, clDefault, Rows({".....", "..b..", ".c.d.", ".....", "....."})},
  };
  for (const Case& c : cases) {
    source.SetTransparent(c.transparent);
    source.SetTransparentColor(c.key);
    TBitmap b;
    Prepare(b, 5, 5);
    b.Canvas()->Draw(1, 1, &source);
    EXPECT_EQ(PictureOf(b, legend), c.expected) << c.what;
  }
}

TEST(CanvasDraw, TransparentDrawIsClippedToo) {
  const TLegend legend = {{'.', kPaper}, {'k', 0x00FF00}, {'x', 0x000080}};
  TBitmap source;
  FillFromRows(source, {"kxk", "xkx", "kxk"}, legend);
  source.SetTransparent(true);
  source.SetTransparentColor(0x00FF00);
  TBitmap b;
  Prepare(b, 3, 3);
  b.Canvas()->Draw(-1, 1, &source);
  EXPECT_EQ(PictureOf(b, legend), Rows({"...", "x..", ".x."}));
}

TEST(CanvasDraw, EmptyOrMissingBitmapDrawsNothing) {
  TBitmap empty;
  TBitmap b;
  Prepare(b, 2, 2);
  b.Canvas()->Draw(0, 0, &empty);
  b.Canvas()->Draw(0, 0, nullptr);
  EXPECT_EQ(PictureOf(b, kLegend), Rows({"..", ".."}));
}

// ---- Pixels ----

TEST(CanvasPixels, ReadsWhatWasWrittenAndMinusOneOutside) {
  TBitmap b;
  Prepare(b, 3, 2);
  TCanvas* c = b.Canvas();
  c->SetPixel(2, 1, 0x123456);
  c->SetPixel(0, 0, 0x7F123456);  // the high byte is no part of the pixel
  c->SetPixel(1, 0, clBtnFace);   // a system colour is stored as its RGB value
  EXPECT_EQ(c->Pixels(2, 1), 0x123456);
  EXPECT_EQ(c->Pixels(0, 0), 0x123456);
  EXPECT_EQ(c->Pixels(1, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(c->Pixels(1, 1), kPaper);

  const TPoint outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {INT32_MIN, 0}, {0, INT32_MAX},
                            {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
  for (const TPoint p : outside) {
    EXPECT_EQ(c->Pixels(p.X, p.Y), -1) << p.X << "," << p.Y;
    c->SetPixel(p.X, p.Y, kPen);  // lands nowhere
  }
  EXPECT_EQ(PictureOf(b, {{'.', kPaper}, {'x', 0x123456}, {'f', ColorToRGB(clBtnFace)}}), Rows({"xf.", "..x"}));
}

TEST(CanvasPixels, AnEmptyBitmapHasNoPixels) {
  TBitmap b;
  EXPECT_EQ(b.Canvas()->Pixels(0, 0), -1);
  b.Canvas()->SetPixel(0, 0, kPen);
  b.Canvas()->Rectangle(0, 0, 5, 5);
  b.Canvas()->MoveTo(0, 0);
  b.Canvas()->LineTo(5, 5);
  EXPECT_TRUE(b.Empty());
}

// ---- Text ----

// A white bitmap with a black 20-pixel font and a clear brush.
void PrepareText(TBitmap& b, int w, int h) {
  FillSolid(b, w, h, clWhite);
  TCanvas* c = b.Canvas();
  c->Font()->SetHeight(-20);
  c->Font()->SetColor(clBlack);
  c->Brush()->SetStyle(bsClear);
}

// How many pixels of the two bitmaps differ, and the rows and columns they span.
struct TDifference {
  int Count = 0;
  TRect Box;
};
TDifference Compare(TBitmap& a, TBitmap& b) {
  TDifference d;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) {
        ++d.Count;
        d.Box = d.Box.Union(Rect(x, y, x + 1, y + 1));
      }
  return d;
}

TEST(CanvasText, MeasuresEveryCharacterAmpersandsIncluded) {
  TBitmap b;
  PrepareText(b, 1, 1);
  TCanvas* c = b.Canvas();
  EXPECT_EQ(c->TextWidth(""), 0);
  EXPECT_GT(c->TextHeight(""), 0);
  EXPECT_EQ(c->TextHeight(""), c->TextHeight("Mg"));
  EXPECT_GT(c->TextWidth("&"), 0);
  EXPECT_EQ(c->TextWidth("&OK"), c->TextWidth("&") + c->TextWidth("OK"));
  EXPECT_EQ(c->TextWidth("&&"), 2 * c->TextWidth("&"));
  EXPECT_EQ(c->TextExtent("&OK").cx, c->TextWidth("&OK"));
  EXPECT_EQ(c->TextExtent("&OK").cy, c->TextHeight("&OK"));
  // The measure follows the canvas's font.
  const int small = c->TextWidth("OK");
  c->Font()->SetHeight(-40);
  EXPECT_GT(c->TextWidth("OK"), small);
}

TEST(CanvasText, DrawTextCentresTheLineInTheRectangle) {
  constexpr unsigned kFlags = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  static_assert(kFlags == 0x125);
  struct Case {
    const char* what;
    TRect r;
  };
  // The rectangles' widths and heights differ from the text's by even and odd amounts, and by nothing.
  TBitmap probe;
  PrepareText(probe, 1, 1);
  const int w = probe.Canvas()->TextWidth("OK"), h = probe.Canvas()->TextHeight("OK");
  const Case cases[] = {
      {"exact box", Rect(10, 8, 10 + w, 8 + h)},
      {"larger by even amounts", Rect(10, 8, 10 + w + 20, 8 + h + 10)},
      {"larger by odd amounts", Rect(10, 8, 10 + w + 21, 8 + h + 11)},
      {"smaller than the text", Rect(20, 12, 20 + w - 7, 12 + h - 5)},
      {"empty, text spills around it", Rect(30, 20, 30, 20)},
  };
  for (const Case& c : cases) {
    TBitmap got, want;
    PrepareText(got, 100, 60);
    PrepareText(want, 100, 60);
    TRect r = c.r;
    DrawText(got.Canvas()->Handle(), "OK", 2, r, kFlags);
    // Where the line's top-left must land: centred, the odd pixel left over going right and down.
    const int x = c.r.Left + (c.r.Width() - w) / 2, y = c.r.Top + (c.r.Height() - h) / 2;
    want.Canvas()->TextOut(x, y, "OK");
    const TDifference d = Compare(got, want);
    EXPECT_EQ(d.Count, 0) << c.what;
    EXPECT_EQ(r, c.r) << c.what << ": the rectangle is left as it was";
  }
}

TEST(CanvasText, DrawTextWithoutNoClipStaysInsideTheRectangle) {
  TBitmap b;
  PrepareText(b, 100, 60);
  TRect r = Rect(10, 10, 20, 20);
  DrawText(b.Canvas()->Handle(), "WWWW", -1, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  int inside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x)
      if (b.Canvas()->Pixels(x, y) != clWhite) {
        EXPECT_TRUE(r.Contains(Point(x, y))) << x << "," << y;
        ++inside;
      }
  EXPECT_GT(inside, 0);
}

TEST(CanvasText, AmpersandUnderlinesTheNextCharacterAndIsNotDrawn) {
  constexpr unsigned kFlags = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  TBitmap got, plain;
  PrepareText(got, 120, 50);
  PrepareText(plain, 120, 50);
  TCanvas* c = got.Canvas();
  const int wO = c->TextWidth("O"), wOK = c->TextWidth("OK"), h = c->TextHeight("OK");
  // The rectangle the button gives: as wide as the text measured with its ampersand.
  const TRect box = Rect(10, 5, 10 + c->TextWidth("&OK"), 5 + h);
  TRect r = box;
  DrawText(c->Handle(), "&OK", 3, r, kFlags);

  // Centred by what is drawn, "OK", not by the measured "&OK".
  const int x = box.Left + (box.Width() - wOK) / 2;
  plain.Canvas()->TextOut(x, box.Top, "OK");
  const TDifference d = Compare(got, plain);
  ASSERT_GT(d.Count, 0) << "no underline drawn";
  // Only the underline differs: below the middle of the line, within the O's advance.
  EXPECT_GE(d.Box.Left, x);
  EXPECT_LE(d.Box.Right, x + wO);
  EXPECT_GT(d.Box.Top, box.Top + h / 2);
  EXPECT_LE(d.Box.Bottom, box.Bottom);
  // A full row of text colour under the O.
  bool fullRow = false;
  for (int y = d.Box.Top; y < d.Box.Bottom && !fullRow; ++y) {
    fullRow = true;
    for (int xx = x; xx < x + wO && fullRow; ++xx) fullRow = got.Canvas()->Pixels(xx, y) == clBlack;
  }
  EXPECT_TRUE(fullRow);
}

TEST(CanvasText, DoubleAmpersandDrawsOneAmpersand) {
  constexpr unsigned kFlags = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER;
  struct Case {
    const char* text;
    const char* drawn;
  };
  const Case cases[] = {{"&&", "&"}, {"A&&B", "A&B"}, {"&&&&", "&&"}};
  for (const Case& cs : cases) {
    TBitmap got, want;
    PrepareText(got, 120, 50);
    PrepareText(want, 120, 50);
    TCanvas* c = got.Canvas();
    const TRect box = Rect(10, 5, 10 + c->TextWidth(cs.text), 5 + c->TextHeight(cs.text));
    TRect r = box;
    DrawText(c->Handle(), cs.text, -1, r, kFlags);
    want.Canvas()->TextOut(box.Left + (box.Width() - c->TextWidth(cs.drawn)) / 2, box.Top, cs.drawn);
    EXPECT_EQ(Compare(got, want).Count, 0) << cs.text;
  }
}

TEST(CanvasText, NoPrefixDrawsTheAmpersand) {
  TBitmap got, want;
  PrepareText(got, 120, 50);
  PrepareText(want, 120, 50);
  TRect r = Rect(10, 5, 10, 5);
  DrawText(got.Canvas()->Handle(), "&OK", -1, r, DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX);
  want.Canvas()->TextOut(10, 5, "&OK");
  EXPECT_EQ(Compare(got, want).Count, 0);
  TBitmap without;
  PrepareText(without, 120, 50);
  without.Canvas()->TextOut(10, 5, "OK");
  EXPECT_GT(Compare(got, without).Count, 0);
}

TEST(CanvasText, ClearBrushLeavesTheBackgroundAndSolidBrushFillsTheLine) {
  TBitmap b;
  PrepareText(b, 80, 40);
  TCanvas* c = b.Canvas();
  const int w = c->TextWidth("OK"), h = c->TextHeight("OK");
  c->TextOut(5, 5, "OK");
  EXPECT_EQ(c->Pixels(5, 5), clWhite);  // the top-left corner of the line box holds no ink
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(kBrush);
  TRect r = Rect(5, 5, 5 + w, 5 + h);
  DrawText(c->Handle(), "OK", -1, r, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  EXPECT_EQ(c->Pixels(5, 5), kBrush);
  EXPECT_EQ(c->Pixels(5 + w - 1, 5 + h - 1), kBrush);
  EXPECT_EQ(c->Pixels(5 + w, 5 + h), clWhite);
}

TEST(CanvasText, FarAwayTextIsClippedWithoutFailing) {
  TBitmap b;
  PrepareText(b, 20, 20);
  const TRect far[] = {Rect(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN), Rect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX),
                       Rect(INT32_MIN, 0, INT32_MAX, 20), Rect(INT32_MAX - 5, 0, INT32_MAX, 20)};
  for (TRect r : far) {
    DrawText(b.Canvas()->Handle(), "OK", -1, r, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  // The third rectangle spans the whole range and so centres the text about x = 0, where part of it
  // shows; the others put it far away.
  int ink = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) ink += b.Canvas()->Pixels(x, y) != clWhite;
  EXPECT_GT(ink, 0);
}

}  // namespace
