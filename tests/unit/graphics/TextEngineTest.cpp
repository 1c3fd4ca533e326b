#include "platform/graphics/TextEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<TFont> MakeFont(int Height, TFontStyles Style = {}, const std::string& Name = "Tahoma") {
  auto f = std::make_unique<TFont>();
  f->SetName(Name);
  f->SetHeight(Height);
  f->SetStyle(Style);
  return f;
}

int WidthOf(const TFont& f, std::string_view s) { return MeasureText(f, s).Width; }

// A surface over plain memory, cleared to one paper colour.
struct TPage {
  static constexpr uint32_t kPaper = 0x000000;
  TPage(int w, int h, uint32_t paper = kPaper) : W(w), H(h), Paper(paper), Pixels(static_cast<size_t>(w) * h, paper) {}
  TSurface Surface() { return {Pixels.data(), W, H, W}; }
  TRegion All() const { return TRegion(Rect(0, 0, W, H)); }
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * W + x]; }
  bool Inked(int x, int y) const { return At(x, y) != Paper; }
  int InkCount() const {
    int n = 0;
    for (uint32_t p : Pixels) n += p != Paper;
    return n;
  }
  void Draw(const TFont& f, std::string_view s, int x, int y, TColor c = clBlack, int underline = -1) {
    RenderText(Surface(), All(), x, y, f, s, c, underline);
  }

  int W, H;
  uint32_t Paper;
  std::vector<uint32_t> Pixels;
};

// Rows where every pixel of [x0, x1) has exactly the given value.
std::vector<int> FullRows(const TPage& p, int x0, int x1, uint32_t pixel) {
  std::vector<int> rows;
  for (int y = 0; y < p.H; ++y) {
    bool full = true;
    for (int x = x0; x < x1 && full; ++x) full = p.At(x, y) == pixel;
    if (full) rows.push_back(y);
  }
  return rows;
}

// ---- measuring ----

TEST(TextMeasure, EmptyTextHasNoWidthButTheLineHeight) {
  auto f = MakeFont(-11);
  const TTextExtent empty = MeasureText(*f, "");
  EXPECT_EQ(empty.Width, 0);
  EXPECT_GT(empty.Height, 0);
  EXPECT_EQ(empty.Height, MeasureText(*f, "Hello").Height);
}

TEST(TextMeasure, AmpersandIsMeasuredLikeAnyCharacter) {
  auto f = MakeFont(-11);
  EXPECT_GT(WidthOf(*f, "&"), 0);
  EXPECT_EQ(WidthOf(*f, "&OK"), WidthOf(*f, "OK") + WidthOf(*f, "&"));
}

TEST(TextMeasure, WidthAddsUpOverConcatenation) {
  const std::unique_ptr<TFont> fonts[] = {MakeFont(-11), MakeFont(-22), MakeFont(-13, {fsBold}),
                                          MakeFont(-15, {fsItalic})};
  const std::pair<std::string, std::string> parts[] = {
      {"Hello", ", World"}, {"AV", "AWAY"}, {"0123", "4567 89"}, {"", "x"}, {"fi", "ffl"}, {"Ж", "ё"}};
  for (const auto& f : fonts) {
    for (const auto& [a, b] : parts) {
      SCOPED_TRACE(a + "|" + b + " at " + std::to_string(f->Height()));
      EXPECT_EQ(WidthOf(*f, a + b), WidthOf(*f, a) + WidthOf(*f, b));
    }
  }
}

TEST(TextMeasure, DoublingTheCharacterHeightRoughlyDoublesTheExtent) {
  const TTextExtent small = MeasureText(*MakeFont(-11), "Hello World");
  const TTextExtent large = MeasureText(*MakeFont(-22), "Hello World");
  EXPECT_GT(small.Height, 11);  // the line holds ascender and descender, more than the em
  EXPECT_NEAR(static_cast<double>(large.Height) / small.Height, 2.0, 0.2);
  EXPECT_NEAR(static_cast<double>(large.Width) / small.Width, 2.0, 0.25);
}

TEST(TextMeasure, PositiveHeightIsTheCellHeight) {
  for (int cell : {8, 13, 20, 37, 100}) {
    SCOPED_TRACE(cell);
    EXPECT_NEAR(MeasureText(*MakeFont(cell), "Hg").Height, cell, 1);
  }
}

TEST(TextMeasure, ZeroHeightIsEightPointsAtThePixelDensity) {
  const struct {
    int Ppi;
    int CharHeight;
  } cases[] = {{96, -11}, {144, -16}, {72, -8}, {192, -21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ppi);
    auto byDefault = MakeFont(0);
    byDefault->SetPixelsPerInch(c.Ppi);
    const TTextExtent got = MeasureText(*byDefault, "Hello World");
    const TTextExtent want = MeasureText(*MakeFont(c.CharHeight), "Hello World");
    EXPECT_EQ(got.Width, want.Width);
    EXPECT_EQ(got.Height, want.Height);
  }
}

TEST(TextMeasure, ExtremeHeightsStayUsable) {
  for (int height : {INT_MIN, -100000, -1, 1, 100000, INT_MAX}) {
    SCOPED_TRACE(height);
    auto f = MakeFont(height);
    const TTextExtent e = MeasureText(*f, "Wg");
    EXPECT_GT(e.Width, 0);
    EXPECT_GT(e.Height, 0);
    TPage page(40, 40);
    page.Draw(*f, "Wg", -3, -3, clWhite, 0);
  }
}

TEST(TextMeasure, UnknownFamilyFallsBackToTheSansFace) {
  const TTextExtent sans = MeasureText(*MakeFont(-11, {}, "sans-serif"), "Hello World");
  ASSERT_GT(sans.Width, 0);
  for (const char* name : {"No Such Family Xyzzy", "", "Tahoma"}) {
    SCOPED_TRACE(name);
    const TTextExtent got = MeasureText(*MakeFont(-11, {}, name), "Hello World");
    EXPECT_EQ(got.Width, sans.Width);
    EXPECT_EQ(got.Height, sans.Height);
  }
}

TEST(TextMeasure, BoldIsWider) {
  EXPECT_GT(WidthOf(*MakeFont(-13, {fsBold}), "Hello World"), WidthOf(*MakeFont(-13), "Hello World"));
}

TEST(TextMeasure, InvalidUtf8CountsAsReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";  // U+FFFD
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF", R},
      {"x\xFEy", "x" + R + "y"},
      {"\xC3", R},                         // cut short at the end
      {"a\xC3z", "a" + R + "z"},           // cut short before an ASCII byte, which survives
      {"\xE2\x82", R},                     // two of three bytes
      {"\xC0\xAF", R + R},                 // overlong
      {"\xED\xA0\x80", R + R + R},         // a surrogate
      {"\xF4\x90\x80\x80", R + R + R + R}, // beyond U+10FFFF
      {"\x80\xBF", R + R},                 // stray continuation bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  auto f = MakeFont(-11);
  ASSERT_GT(WidthOf(*f, R), 0);
  for (const auto& [bad, same] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bad));
    EXPECT_EQ(WidthOf(*f, bad), WidthOf(*f, same));
    TPage a(80, 20), b(80, 20);
    a.Draw(*f, bad, 2, 2, clWhite);
    b.Draw(*f, same, 2, 2, clWhite);
    EXPECT_EQ(a.Pixels, b.Pixels);
  }
}

// ---- rendering ----

TEST(TextRender, InkStaysInsideTheMeasuredBoxInTheFontColour) {
  const TColor colour = RGB(200, 100, 50);
  const uint32_t exact = 0x00C86432;  // 0x00RRGGBB
  for (int height : {-11, -22}) {
    SCOPED_TRACE(height);
    auto f = MakeFont(height);
    const std::string text = "HELLO Wide";
    const TTextExtent box = MeasureText(*f, text);
    TPage page(200, 50);  // black paper: every channel then grows with coverage alone
    const int x0 = 7, y0 = 5;
    page.Draw(*f, text, x0, y0, colour);
    int ink = 0, full = 0;
    for (int y = 0; y < page.H; ++y) {
      for (int x = 0; x < page.W; ++x) {
        if (!page.Inked(x, y)) continue;
        ++ink;
        ASSERT_TRUE(x >= x0 && x < x0 + box.Width && y >= y0 && y < y0 + box.Height) << x << "," << y;
        const uint32_t p = page.At(x, y);
        ASSERT_EQ(p >> 24, 0u);
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        ASSERT_LE(r, 200);
        ASSERT_LE(g, 100);
        ASSERT_LE(b, 50);
        // Partial coverage scales all channels alike.
        ASSERT_NEAR(r, 2 * g, 3) << std::hex << p;
        ASSERT_NEAR(g, 2 * b, 3) << std::hex << p;
        full += p == exact;
      }
    }
    EXPECT_GT(ink, 20);
    EXPECT_GT(full, 10);  // the stems and bars of the capitals
  }
}

TEST(TextRender, FullyCoveredPixelsTakeTheColourExactly) {
  // On white paper a crossbar pixel is either untouched or exactly the colour; anything else is blend error.
  const struct {
    TColor Colour;
    uint32_t Pixel;
  } cases[] = {{clBlack, 0x000000}, {RGB(1, 2, 3), 0x010203}, {clWindowText, 0x000000}, {RGB(0, 0, 255), 0x0000FF}};
  auto f = MakeFont(-30);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Colour);
    TPage page(120, 50, 0xFFFFFF);
    page.Draw(*f, "HHH", 2, 2, c.Colour);
    int exact = 0;
    for (uint32_t p : page.Pixels) exact += p == c.Pixel;
    EXPECT_GT(exact, 30);
  }
}

TEST(TextRender, DrawsOnlyInsideTheClipRectanglesAndKeepsTheirPixels) {
  auto f = MakeFont(-22);
  const std::string text = "Clipped text";
  TPage whole(220, 40);
  whole.Draw(*f, text, 3, 4, clWhite);

  const TRect left = Rect(0, 0, 30, 40), middle = Rect(50, 10, 90, 20), right = Rect(110, 0, 220, 40);
  TRegion clip;
  clip.Include(left);
  clip.Include(middle);
  clip.Include(right);
  TPage part(220, 40);
  RenderText(part.Surface(), clip, 3, 4, *f, text, clWhite, -1);

  int inkPerRect[3] = {};
  for (int y = 0; y < part.H; ++y) {
    for (int x = 0; x < part.W; ++x) {
      const TPoint pt = Point(x, y);
      const int which = left.Contains(pt) ? 0 : middle.Contains(pt) ? 1 : right.Contains(pt) ? 2 : -1;
      if (which < 0) {
        ASSERT_FALSE(part.Inked(x, y)) << x << "," << y;
      } else {
        ASSERT_EQ(part.At(x, y), whole.At(x, y)) << x << "," << y;
        inkPerRect[which] += part.Inked(x, y);
      }
    }
  }
  for (int n : inkPerRect) EXPECT_GT(n, 0);
}

TEST(TextRender, ClipThatMissesTheTextDrawsNothing) {
  auto f = MakeFont(-11, {fsUnderline, fsStrikeOut});
  TRegion empty, below(Rect(0, 30, 100, 40)), offSurface(Rect(-50, -50, -1, -1)), beyond(Rect(100, 0, 300, 40));
  for (const TRegion* clip : {&empty, &below, &offSurface, &beyond}) {
    TPage page(100, 40);
    RenderText(page.Surface(), *clip, 2, 2, *f, "Hidden", clWhite, 0);
    EXPECT_EQ(page.InkCount(), 0);
  }
}

TEST(TextRender, AnyPositionTouchesOnlyPixelsInsideTheSurface) {
  // The surface is a window into a larger buffer; the frame around it must stay untouched.
  constexpr int kW = 60, kH = 20, kPad = 40, kStride = kW + 2 * kPad;
  constexpr uint32_t kGuard = 0x00ABCDEF;
  const TPoint positions[] = {{-5, -3},          {-30, 8},          {kW - 4, kH - 5},   {kW + 1, 2},
                              {2, kH + 1},       {-1000000, 2},     {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
                              {INT32_MAX - 3, 0}, {0, INT32_MIN + 1}, {INT32_MIN, 5},     {3, INT32_MAX - 8}};
  auto f = MakeFont(-16, {fsUnderline, fsStrikeOut, fsItalic});
  auto huge = MakeFont(-400);
  for (const TFont* font : {f.get(), huge.get()}) {
    for (const TPoint& at : positions) {
      SCOPED_TRACE(::testing::Message() << at.X << "," << at.Y << " height " << font->Height());
      std::vector<uint32_t> buffer(static_cast<size_t>(kStride) * (kH + 2 * kPad), kGuard);
      const TSurface s{buffer.data() + kPad * kStride + kPad, kW, kH, kStride};
      for (int y = 0; y < kH; ++y) std::fill_n(s.Row(y), kW, 0u);
      RenderText(s, TRegion(Rect(-1000, -1000, 100000, 100000)), at.X, at.Y, *font, "Wjg_|AV", clWhite, 1);
      for (int y = 0; y < kH + 2 * kPad; ++y) {
        for (int x = 0; x < kStride; ++x) {
          const bool inside = y >= kPad && y < kPad + kH && x >= kPad && x < kPad + kW;
          if (!inside) {
            ASSERT_EQ(buffer[static_cast<size_t>(y) * kStride + x], kGuard) << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(TextRender, PartlyVisibleTextMatchesTheWholeTextShifted) {
  auto f = MakeFont(-18, {fsUnderline});
  const std::string text = "Shifted";
  TPage whole(120, 40);
  whole.Draw(*f, text, 30, 15, clWhite);
  ASSERT_GT(whole.InkCount(), 0);
  const TPoint shifts[] = {{-7, -5}, {-40, 3}, {60, 25}, {2, -12}};
  for (const TPoint& at : shifts) {
    SCOPED_TRACE(::testing::Message() << at.X << "," << at.Y);
    TPage part(120, 40);
    part.Draw(*f, text, at.X, at.Y, clWhite);
    const int dx = 30 - at.X, dy = 15 - at.Y;
    for (int y = 0; y < part.H; ++y) {
      for (int x = 0; x < part.W; ++x) {
        const int wx = x + dx, wy = y + dy;
        const uint32_t want =
            wx >= 0 && wx < whole.W && wy >= 0 && wy < whole.H ? whole.At(wx, wy) : TPage::kPaper;
        ASSERT_EQ(part.At(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST(TextRender, UnderlineIndexUnderlinesThatCharacterOnly) {
  const struct {
    std::string Text;
    int Index;
    std::string Before;  // the characters left of the underlined one
    std::string Marked;
  } cases[] = {{"ABC", 0, "", "A"}, {"ABC", 1, "A", "B"}, {"ABC", 2, "AB", "C"}, {"ЖБx", 1, "Ж", "Б"},
               {"&Open", 1, "&", "O"}};
  auto f = MakeFont(-16);
  const int x0 = 10, y0 = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text + " " + std::to_string(c.Index));
    TPage plain(120, 30, 0xFFFFFF), marked(120, 30, 0xFFFFFF);
    plain.Draw(*f, c.Text, x0, y0);
    marked.Draw(*f, c.Text, x0, y0, clBlack, c.Index);
    const int from = x0 + WidthOf(*f, c.Before), to = from + WidthOf(*f, c.Marked);
    const int lineHeight = MeasureText(*f, c.Text).Height;
    int minX = INT_MAX, maxX = INT_MIN, changed = 0;
    for (int y = 0; y < plain.H; ++y) {
      for (int x = 0; x < plain.W; ++x) {
        if (plain.At(x, y) == marked.At(x, y)) continue;
        ++changed;
        EXPECT_EQ(marked.At(x, y), 0u);
        EXPECT_GE(y, y0 + lineHeight / 2);
        EXPECT_LT(y, y0 + lineHeight);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    }
    ASSERT_GT(changed, 0);
    EXPECT_EQ(minX, from);
    EXPECT_EQ(maxX, to - 1);
    const std::vector<int> rows = FullRows(marked, from, to, 0);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), y0 + lineHeight / 2);
  }
}

TEST(TextRender, UnderlineIndexOutsideTheTextDrawsNoLine) {
  auto f = MakeFont(-16);
  TPage plain(120, 30);
  plain.Draw(*f, "ABC", 4, 4, clWhite);
  for (int index : {-1, -2, 3, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    TPage page(120, 30);
    page.Draw(*f, "ABC", 4, 4, clWhite, index);
    EXPECT_EQ(page.Pixels, plain.Pixels);
  }
}

TEST(TextRender, UnderlineAndStrikeOutRunTheWholeWidth) {
  const std::string text = "Ab Cd";
  const int x0 = 6, y0 = 4;
  auto rowsFor = [&](TFontStyles style, int& left, int& right) {
    auto f = MakeFont(-20, style);
    const TTextExtent box = MeasureText(*f, text);
    TPage page(150, 40);
    page.Draw(*f, text, x0, y0, clWhite);
    left = page.W;
    right = -1;
    for (int y = 0; y < page.H; ++y)
      for (int x = 0; x < page.W; ++x)
        if (page.Inked(x, y)) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GE(left, x0);
    EXPECT_LT(right, x0 + box.Width);
    return FullRows(page, x0, x0 + box.Width, 0xFFFFFF);
  };
  int left, right;
  EXPECT_TRUE(rowsFor({}, left, right).empty());

  const std::vector<int> under = rowsFor({fsUnderline}, left, right);
  ASSERT_FALSE(under.empty());
  const std::vector<int> strike = rowsFor({fsStrikeOut}, left, right);
  ASSERT_FALSE(strike.empty());
  EXPECT_LT(strike.back(), under.front());
  const int lineHeight = MeasureText(*MakeFont(-20), text).Height;
  EXPECT_GE(under.front(), y0 + lineHeight / 2);
  EXPECT_GT(strike.front(), y0 + lineHeight / 4);

  std::vector<int> both = rowsFor({fsUnderline, fsStrikeOut}, left, right);
  std::vector<int> expected = strike;
  expected.insert(expected.end(), under.begin(), under.end());
  EXPECT_EQ(both, expected);
}

TEST(TextRender, ItalicDrawsOtherGlyphs) {
  TPage regular(120, 30), italic(120, 30);
  regular.Draw(*MakeFont(-16), "Hello", 4, 4, clWhite);
  italic.Draw(*MakeFont(-16, {fsItalic}), "Hello", 4, 4, clWhite);
  EXPECT_GT(italic.InkCount(), 0);
  EXPECT_NE(regular.Pixels, italic.Pixels);
}

TEST(TextRender, MissingCharactersComeFromAnotherFaceOrShowTheBox) {
  // U+10FFFD is private use: no face draws it, so it shows the .notdef box.
  const std::string box = "\xF4\x8F\xBF\xBD";
  const struct {
    const char* Family;
    std::string Text;
  } cases[] = {
      {"Tahoma", "Ж"},             // Cyrillic in the sans face itself
      {"DejaVu Serif", "\u05D0"},  // Hebrew: not in the serif face, found in another
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Family);
    auto f = MakeFont(-20, {}, c.Family);
    TPage missing(60, 40), found(60, 40);
    missing.Draw(*f, box, 4, 4, clWhite);
    found.Draw(*f, c.Text, 4, 4, clWhite);
    EXPECT_GT(missing.InkCount(), 0);
    EXPECT_GT(found.InkCount(), 0);
    EXPECT_NE(missing.Pixels, found.Pixels);
  }
}

}  // namespace
