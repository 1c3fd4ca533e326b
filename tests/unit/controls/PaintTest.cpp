// The button's picture, read back from its form's back surface after a direct Paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "graphics/PixelPicture.h"
#include "platform/graphics/ScaledSurface.h"
#include "support/HeadlessApp.h"

namespace {

constexpr unsigned kCaptionFlags = DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// Where the button sits on its form; away from the corner so that a wrong origin shows.
constexpr int kLeft = 3, kTop = 2;

// A distinct colour for every colour index; none is black and none has the glyph's blue (0xA5).
constexpr TColor ColourOf(unsigned Index) {
  return RGB(0x20 + 8 * static_cast<int>(Index), 0xE0 - 8 * static_cast<int>(Index), 0x10 + static_cast<int>(Index));
}

// Glyph pixels carry their own coordinates: (x, y) is RGB(x, y, 0xA5), so wherever a glyph pixel lands
// it tells where the glyph's top-left is.
constexpr int kGlyphBlue = 0xA5;
void MakeCodedGlyph(TBitmap& g, int w, int h) {
  g.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) g.Canvas()->SetPixel(x, y, RGB(x, y, kGlyphBlue));
}

class ButtonPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    app.App->CreateForm(form);  // the main form gets its window at once
    b = new TProbeButton(nullptr);
    b->SetParent(form);
    b->SetBounds(kLeft, kTop, 75, 25);
    for (unsigned i = 0; i < ciCount; ++i) b->SetColor(i, ColourOf(i));
    b->SetGradient(false);
  }

  int W() const { return b->Width(); }
  int H() const { return b->Height(); }

  // The button's pixel (x, y) as the back surface holds it.
  TColor At(int x, int y) {
    const TSurface s = form->BackSurface();
    return PixelToColor(s.Row(kTop + y)[kLeft + x]);
  }

  // Paints the button directly and copies its picture out of the back surface.
  void PaintInto(TBitmap& picture) {
    b->Paint();
    picture.SetSize(W(), H());
    for (int y = 0; y < H(); ++y)
      for (int x = 0; x < W(); ++x) picture.Canvas()->SetPixel(x, y, At(x, y));
  }

  // The face colour, and the text colour, of the set a paint in this state must use.
  TColor Colour(unsigned Set, unsigned Role) const { return ColourOf(Set + Role); }

  // What the inside of the picture must hold: a flat face, the glyph drawn whole at G, and the caption
  // drawn centred in R in the button's font.
  void Reference(TBitmap& ref, TColor face, TColor text, const TBitmap* glyph, TPoint g, const std::string& caption,
                 TRect r) {
    FillSolid(ref, W(), H(), face);
    if (glyph && !glyph->Empty()) {
      TBitmap whole;
      whole.Assign(glyph);
      whole.SetTransparent(false);
      ref.Canvas()->Draw(g.X, g.Y, &whole);
    }
    if (!caption.empty()) {
      ref.Canvas()->Font()->Assign(*b->Font());
      ref.Canvas()->Font()->SetColor(text);
      ref.Canvas()->Brush()->SetStyle(bsClear);
      DrawText(ref.Canvas()->Handle(), caption, -1, r, kCaptionFlags);
    }
  }

  // Pixels inside Inner that differ between the two pictures, with where the glyph was found.
  std::string Differences(TBitmap& got, TBitmap& want, const TRect& inner) {
    int count = 0;
    std::ostringstream first;
    std::ostringstream glyph;
    for (int y = inner.Top; y < inner.Bottom; ++y)
      for (int x = inner.Left; x < inner.Right; ++x) {
        const TColor g = got.Canvas()->Pixels(x, y), w = want.Canvas()->Pixels(x, y);
        if (g != w && count++ == 0) first << " first at (" << x << ", " << y << ")";
        if (glyph.tellp() == 0 && GetBValue(g) == kGlyphBlue)
          glyph << "; glyph found at (" << x - GetRValue(g) << ", " << y - GetGValue(g) << ")";
      }
    if (count == 0) return "";
    std::ostringstream out;
    out << count << " pixels differ" << first.str() << glyph.str();
    return out.str();
  }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TProbeButton* b = nullptr;
};

// The caption the worked examples measure: 30 x 13 in the test font.
const std::string kCaption = "Demo";
constexpr int kCaptionFont = -10;

struct LayoutCase {
  const char* what;
  int w, h;
  std::string caption;
  int gw, gh;  // 0 x 0: an empty glyph
  TButtonLayout layout;
  int spacing;
  TPoint glyph;  // in vsNormal
  TRect text;    // the caption rectangle in vsNormal
};

// The looks a layout must hold in: vsDown shifts glyph and caption by one pixel, disabled or not.
struct Look {
  const char* what;
  TButtonVisualState state;
  bool enabled;
  unsigned set;
  int shift;
};
const Look kLooks[] = {
    {"normal", vsNormal, true, ciNormalSet, 0},
    {"hot", vsHot, true, ciOverSet, 0},
    {"down", vsDown, true, ciDownSet, 1},
    {"disabled", vsNormal, false, ciDisabledSet, 0},
    {"disabled hot", vsHot, false, ciDisabledSet, 0},
    {"disabled down", vsDown, false, ciDisabledSet, 1},
};

TEST_F(ButtonPaint, GlyphAndCaptionStandWhereTheLayoutPutsThem) {
  const int kBig = INT32_MAX, kSmall = INT32_MIN;
  const LayoutCase cases[] = {
      // 16 x 16 glyph, spacing 4
      {"16 left", 75, 25, kCaption, 16, 16, blGlyphLeft, 4, {12, 4}, {32, 6, 62, 19}},
      {"16 right", 75, 25, kCaption, 16, 16, blGlyphRight, 4, {46, 4}, {12, 6, 42, 19}},
      {"16 top", 75, 25, kCaption, 16, 16, blGlyphTop, 4, {29, -4}, {22, 16, 52, 29}},
      {"16 bottom", 75, 25, kCaption, 16, 16, blGlyphBottom, 4, {29, 13}, {22, -4, 52, 9}},
      // odd sizes: 15 x 15 glyph, spacing 5
      {"15 left", 75, 25, kCaption, 15, 15, blGlyphLeft, 5, {12, 5}, {31, 6, 61, 19}},
      {"15 right", 75, 25, kCaption, 15, 15, blGlyphRight, 5, {48, 5}, {13, 6, 43, 19}},
      {"15 top", 75, 25, kCaption, 15, 15, blGlyphTop, 5, {30, -5}, {22, 15, 52, 28}},
      {"15 bottom", 75, 25, kCaption, 15, 15, blGlyphBottom, 5, {30, 15}, {22, -3, 52, 10}},
      // negative spacing pulls them together; halving rounds toward zero
      {"spacing -3", 75, 25, kCaption, 16, 16, blGlyphLeft, -3, {16, 4}, {29, 6, 59, 19}},
      // no glyph: the caption stays centred, whatever the spacing
      {"no glyph", 75, 25, kCaption, 0, 0, blGlyphLeft, 4, {}, {22, 6, 52, 19}},
      {"no glyph, spacing 40", 75, 25, kCaption, 0, 0, blGlyphTop, 40, {}, {22, 6, 52, 19}},
      // no caption: no text, no spacing, the glyph centred on the middle
      {"system button, left", 236, 196, "", 200, 150, blGlyphLeft, 4, {18, 23}, {}},
      {"system button, right", 236, 196, "", 200, 150, blGlyphRight, 4, {18, 23}, {}},
      {"system button, spacing -37", 236, 196, "", 200, 150, blGlyphLeft, -37, {18, 23}, {}},
      // larger than the control: negative places, halved toward zero (not -3, not -63)
      {"caption 5 wider than the control", 25, 25, kCaption, 0, 0, blGlyphLeft, 4, {}, {-2, 6, 28, 19}},
      {"glyph larger than the control", 75, 25, "", 200, 150, blGlyphLeft, 4, {-63, -62}, {}},
      // the far ends of the spacing: both go out of sight, nothing overflows
      {"spacing INT32_MAX", 75, 25, kCaption, 16, 16, blGlyphLeft, kBig, {14 - 1073741824, 4},
       {30 + 1073741823, 6, 60 + 1073741823, 19}},
      {"spacing INT32_MIN", 75, 25, kCaption, 16, 16, blGlyphLeft, kSmall, {14 + 1073741824, 4},
       {30 - 1073741824, 6, 60 - 1073741824, 19}},
  };
  b->SetCtl3D(false);  // so that all but the outline is compared
  b->Font()->SetHeight(kCaptionFont);
  for (const unsigned set : {ciNormalSet, ciOverSet, ciDownSet, ciDisabledSet}) {
    b->SetColor(set + ciFace, 0x00FFFF);
    b->SetColor(set + ciText, clBlack);
  }
  {
    TBitmap probe;
    probe.Canvas()->Font()->Assign(*b->Font());
    ASSERT_EQ(probe.Canvas()->TextWidth(kCaption), 30) << "the test font must measure the caption 30 wide";
    ASSERT_EQ(probe.Canvas()->TextHeight(kCaption), 13) << "the test font must measure the caption 13 high";
  }
  for (const LayoutCase& c : cases) {
    b->SetBounds(kLeft, kTop, c.w, c.h);
    b->SetCaption(c.caption);
    b->SetLayout(c.layout);
    b->SetSpacing(c.spacing);
    b->SetTransparentGlyph(false);
    TBitmap glyph;
    if (c.gw > 0) MakeCodedGlyph(glyph, c.gw, c.gh);
    b->SetGlyph(c.gw > 0 ? &glyph : nullptr);
    for (const Look& look : kLooks) {
      b->FVisualState = look.state;
      b->SetEnabled(look.enabled);
      TBitmap got, want;
      PaintInto(got);
      const TRect text = c.text.Offset(look.shift, look.shift);
      Reference(want, 0x00FFFF, clBlack, &glyph, {c.glyph.X + look.shift, c.glyph.Y + look.shift}, c.caption, text);
      EXPECT_EQ(Differences(got, want, Rect(1, 1, c.w - 1, c.h - 1)), "") << c.what << ", " << look.what;
    }
  }
}

TEST_F(ButtonPaint, AmpersandCaptionIsMeasuredWithItsAmpersandAndDrawnWithoutIt) {
  b->SetCtl3D(false);
  b->SetCaption("&OK");
  b->SetColor(ciFace, 0x00FFFF);
  b->SetColor(ciText, clBlack);
  TBitmap probe;
  probe.Canvas()->Font()->Assign(*b->Font());
  const int tw = probe.Canvas()->TextWidth("&OK"), th = probe.Canvas()->TextHeight("&OK");
  const int wOK = probe.Canvas()->TextWidth("OK"), wO = probe.Canvas()->TextWidth("O");
  ASSERT_GT(tw, wOK);
  const int tx = (75 - tw) / 2, ty = (25 - th) / 2;

  TBitmap got, want;
  PaintInto(got);
  Reference(want, 0x00FFFF, clBlack, nullptr, {}, "&OK", Rect(tx, ty, tx + tw, ty + th));
  EXPECT_EQ(Differences(got, want, Rect(1, 1, 74, 24)), "");

  // Against the plain letters, centred by their own width in the measured rectangle: only the
  // underline under the O differs.
  TBitmap plain;
  FillSolid(plain, 75, 25, 0x00FFFF);
  plain.Canvas()->Font()->Assign(*b->Font());
  plain.Canvas()->Font()->SetColor(clBlack);
  plain.Canvas()->Brush()->SetStyle(bsClear);
  const int x = tx + (tw - wOK) / 2;
  plain.Canvas()->TextOut(x, ty, "OK");
  int differing = 0;
  for (int yy = 1; yy < 24; ++yy)
    for (int xx = 1; xx < 74; ++xx)
      if (got.Canvas()->Pixels(xx, yy) != plain.Canvas()->Pixels(xx, yy)) {
        ++differing;
        EXPECT_TRUE(xx >= x && xx < x + wO && yy > ty + th / 2) << "unexpected ink at " << xx << "," << yy;
      }
  EXPECT_GT(differing, 0) << "the O is not underlined";
}

TEST_F(ButtonPaint, EachLookPaintsWithItsColourSetAndDisabledWins) {
  b->SetBounds(kLeft, kTop, 80, 60);
  b->Font()->SetHeight(-40);
  b->SetCaption("I");  // a stem wide enough to hold pixels of the pure text colour
  for (const Look& look : kLooks) {
    b->FVisualState = look.state;
    b->SetEnabled(look.enabled);
    b->Paint();
    EXPECT_EQ(At(10, 30), Colour(look.set, ciFace)) << look.what;
    EXPECT_EQ(At(0, 0), Colour(look.set, ciBorder)) << look.what;
    EXPECT_EQ(At(79, 59), Colour(look.set, ciBorder)) << look.what;
    EXPECT_EQ(At(1, 30), Colour(look.set, ciLight)) << look.what;
    EXPECT_EQ(At(78, 30), Colour(look.set, ciDark)) << look.what;
    int ownText = 0, otherText = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x)
        for (const unsigned set : {ciNormalSet, ciOverSet, ciDownSet, ciDisabledSet})
          if (At(x, y) == Colour(set, ciText)) (set == look.set ? ownText : otherText)++;
    EXPECT_GT(ownText, 0) << look.what;
    EXPECT_EQ(otherText, 0) << look.what;
  }
}

TEST_F(ButtonPaint, FlatFaceWithoutGradientIgnoresTheGradColour) {
  b->SetCtl3D(false);
  for (const Look& look : kLooks) {
    b->FVisualState = look.state;
    b->SetEnabled(look.enabled);
    TBitmap got, want;
    PaintInto(got);
    FillSolid(want, 75, 25, Colour(look.set, ciFace));
    EXPECT_EQ(Differences(got, want, Rect(1, 1, 74, 24)), "") << look.what;
  }
}

TEST_F(ButtonPaint, GradientRunsFromFaceDownTowardGradInTheSetOfTheLook) {
  // Steps of exactly +1 red and -1 green per row over 64 rows: row y holds (r0 + y, g0 - y, b0).
  b->SetBounds(kLeft, kTop, 20, 64);
  b->SetCtl3D(false);
  b->SetGradient(true);
  struct Pair {
    unsigned set;
    int r0, g0, b0;
  };
  const Pair pairs[] = {{ciNormalSet, 10, 200, 7}, {ciOverSet, 20, 190, 8}, {ciDownSet, 30, 180, 9},
                        {ciDisabledSet, 40, 170, 11}};
  for (const Pair& p : pairs) {
    b->SetColor(p.set + ciFace, RGB(p.r0, p.g0, p.b0));
    b->SetColor(p.set + ciGrad, RGB(p.r0 + 64, p.g0 - 64, p.b0));
  }
  for (const Look& look : kLooks) {
    b->FVisualState = look.state;
    b->SetEnabled(look.enabled);
    b->Paint();
    const Pair& p = pairs[look.set / 6];
    int wrong = 0;
    for (int y = 1; y < 63; ++y)
      for (int x = 1; x < 19; ++x) wrong += At(x, y) != RGB(p.r0 + y, p.g0 - y, p.b0);
    EXPECT_EQ(wrong, 0) << look.what;
    // Rows 0 and H-1 are the outline's.
    EXPECT_EQ(At(5, 0), Colour(look.set, ciBorder)) << look.what;
    EXPECT_EQ(At(5, 63), Colour(look.set, ciBorder)) << look.what;
  }
}

// The colour the two outer rings of a W x H button must have, by the order the lines are drawn in.
TColor RingColour(int x, int y, int W, int H, bool ctl3d, unsigned set, TColor inside) {
  if (x == 0 || y == 0 || x == W - 1 || y == H - 1) return ColourOf(set + ciBorder);
  if (!ctl3d) return inside;
  if (x == W - 2 || (y == H - 2 && x >= 2)) return ColourOf(set + ciDark);
  if (x == 1 || y == 1) return ColourOf(set + ciLight);
  return inside;
}

TEST_F(ButtonPaint, OutlineAndRaisedEdgesOfASystemSizedButton) {
  b->SetBounds(kLeft, kTop, 236, 196);
  for (const bool ctl3d : {true, false})
    for (const bool gradient : {false, true})
      for (const Look& look : kLooks) {
        b->SetCtl3D(ctl3d);
        b->SetGradient(gradient);
        b->FVisualState = look.state;
        b->SetEnabled(look.enabled);
        b->Paint();
        std::ostringstream what;
        what << look.what << (ctl3d ? ", 3D" : ", flat") << (gradient ? ", gradient" : "");
        int wrong = 0, black = 0;
        for (int y = 0; y < 196; ++y)
          for (int x = 0; x < 236; ++x) {
            const bool ring = x <= 1 || y <= 1 || x >= 234 || y >= 194;
            if (ring) {
              // Inside the edges the face shows: the face colour, or the gradient's row colour.
              const TColor inside = gradient ? At(118, y) : Colour(look.set, ciFace);
              const TColor want = RingColour(x, y, 236, 196, ctl3d, look.set, inside);
              if (At(x, y) != want && wrong++ < 3)
                ADD_FAILURE() << what.str() << ": (" << x << ", " << y << ") is " << std::hex << At(x, y)
                              << " not " << want;
            }
            black += At(x, y) == clBlack;
          }
        EXPECT_EQ(wrong, 0) << what.str();
        EXPECT_EQ(black, 0) << what.str() << ": the first, black outline shows";
      }
  // The two inner corners, named: the Dark line is drawn last at the top right, the Light one wins at
  // the bottom left.
  b->SetCtl3D(true);
  b->SetGradient(false);
  b->FVisualState = vsNormal;
  b->SetEnabled(true);
  b->Paint();
  EXPECT_EQ(At(234, 1), Colour(ciNormalSet, ciDark));
  EXPECT_EQ(At(1, 194), Colour(ciNormalSet, ciLight));
  EXPECT_EQ(At(1, 1), Colour(ciNormalSet, ciLight));
  EXPECT_EQ(At(234, 194), Colour(ciNormalSet, ciDark));
  EXPECT_EQ(At(233, 1), Colour(ciNormalSet, ciLight));
  EXPECT_EQ(At(2, 194), Colour(ciNormalSet, ciDark));
}

TEST_F(ButtonPaint, FocusRectangleOnColumns3AndW4AndRows3AndH4InEveryLook) {
  b->SetBounds(kLeft, kTop, 236, 196);
  for (const bool focused : {true, false})
    for (const Look& look : kLooks) {
      b->FFocused = focused;
      b->FVisualState = look.state;
      b->SetEnabled(look.enabled);
      b->Paint();
      const TColor face = Colour(look.set, ciFace);
      int wrong = 0;
      for (int y = 2; y <= 193; ++y)
        for (int x = 2; x <= 233; ++x) {
          const bool onRing = (x == 3 || x == 232 || y == 3 || y == 192) && x >= 3 && x <= 232 && y >= 3 && y <= 192;
          const bool nearRing = x <= 4 || x >= 231 || y <= 4 || y >= 191;
          if (!nearRing) continue;
          const TColor want = onRing && focused ? ColourOf(ciFocusRect) : face;
          wrong += At(x, y) != want;
        }
      EXPECT_EQ(wrong, 0) << look.what << (focused ? ", focused" : ", not focused");
    }
}

TEST_F(ButtonPaint, TransparentGlyphLeavesOutTheColourOfItsTopLeftPixel) {
  // The bottom-left pixel differs from the top-left one, so that taking the wrong one shows.
  const TColor k = 0x4455AA, x = 0x0000C0, y = 0x00C000;
  const TLegend legend = {{'.', ColourOf(ciFace)}, {'k', k}, {'x', x}, {'y', y}};
  TBitmap source;
  FillFromRows(source, {"kkkk", "kxyk", "kyxk", "ykkk"}, legend);
  b->SetGlyph(&source);
  struct Case {
    bool transparentGlyph;
    TButtonVisualState state;
    TPoint at;
    std::string expected;
  };
  // An empty caption: the 4 x 4 glyph stands at (75 div 2 - 2, (25 - 4) div 2).
  const Case cases[] = {
      {true, vsNormal, {35, 10}, Rows({"....", ".xy.", ".yx.", "y..."})},
      {true, vsDown, {36, 11}, Rows({"....", ".xy.", ".yx.", "y..."})},
      {false, vsNormal, {35, 10}, Rows({"kkkk", "kxyk", "kyxk", "ykkk"})},
      {false, vsDown, {36, 11}, Rows({"kkkk", "kxyk", "kyxk", "ykkk"})},
  };
  for (const Case& c : cases) {
    b->SetTransparentGlyph(c.transparentGlyph);
    b->FVisualState = c.state;
    if (c.state == vsDown) b->SetColor(ciDownSet + ciFace, ColourOf(ciFace));
    // Set the other way round beforehand, to see the paint set them.
    b->Glyph()->SetTransparent(!c.transparentGlyph);
    b->Glyph()->SetTransparentColor(x);
    b->Paint();
    const std::string got = PictureOf(4, 4, [&](int px, int py) { return At(c.at.X + px, c.at.Y + py); }, legend);
    EXPECT_EQ(got, c.expected) << (c.transparentGlyph ? "transparent" : "opaque") << ", state " << c.state;
    EXPECT_EQ(b->Glyph()->Transparent(), c.transparentGlyph);
    EXPECT_EQ(b->Glyph()->TransparentColor(), k);
    // Around the glyph, only face.
    EXPECT_EQ(At(c.at.X - 1, c.at.Y + 1), ColourOf(ciFace));
    EXPECT_EQ(At(c.at.X + 4, c.at.Y + 1), ColourOf(ciFace));
  }
}

TEST_F(ButtonPaint, EmptyGlyphKeepsItsTransparencySettings) {
  for (const bool transparentGlyph : {true, false}) {
    b->SetTransparentGlyph(transparentGlyph);
    b->Glyph()->SetTransparent(!transparentGlyph);
    b->Glyph()->SetTransparentColor(0x123456);
    b->Paint();
    EXPECT_EQ(b->Glyph()->Transparent(), !transparentGlyph);
    EXPECT_EQ(b->Glyph()->TransparentColor(), 0x123456);
  }
}

TEST_F(ButtonPaint, ZeroSizedButtonsPaintNothingAndDoNotFail) {
  b->SetGradient(true);
  const TSurface s = form->BackSurface();
  for (int y = 0; y < s.Height; ++y) std::fill_n(s.Row(y), s.Width, 0x00ABCDEFu);
  for (const TPoint size : {TPoint{75, 0}, TPoint{0, 25}, TPoint{0, 0}}) {
    b->SetBounds(kLeft, kTop, size.X, size.Y);
    b->FFocused = true;
    TBitmap glyph;
    MakeCodedGlyph(glyph, 5, 5);
    b->SetGlyph(&glyph);
    b->SetCaption("text");
    b->Paint();
    int changed = 0;
    for (int y = 0; y < s.Height; ++y)
      for (int x = 0; x < s.Width; ++x) changed += s.Row(y)[x] != 0x00ABCDEFu;
    EXPECT_EQ(changed, 0) << size.X << " x " << size.Y;
  }
}

TEST_F(ButtonPaint, APaintRequestDrawsTheSamePictureAsADirectCall) {
  TBitmap glyph;
  MakeCodedGlyph(glyph, 16, 16);
  b->SetGlyph(&glyph);
  b->SetCaption(kCaption);
  b->SetGradient(true);
  b->FFocused = true;
  TBitmap direct;
  PaintInto(direct);
  form->Show();
  b->Invalidate();
  app.App->ProcessMessages();
  auto* window = app.Backend->LastWindow();
  ASSERT_NE(window, nullptr);
  int wrong = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 75; ++x)
      wrong += PixelToColor(window->ScreenPixel(kLeft + x, kTop + y)) != direct.Canvas()->Pixels(x, y);
  EXPECT_EQ(wrong, 0);
}

// ---- DrawGradient on its own ----

class Gradient : public ::testing::Test {
 protected:
  THeadlessApp app;
  TProbeButton button{nullptr};
};

struct TChannels {
  int r, g, b;
};

// The rows of column 0 as (red, green, blue).
std::vector<std::string> RowColours(TBitmap& bmp) {
  std::vector<std::string> out;
  for (int y = 0; y < bmp.Height(); ++y) {
    const TColor c = bmp.Canvas()->Pixels(0, y);
    std::ostringstream s;
    s << "(" << int(GetRValue(c)) << ", " << int(GetGValue(c)) << ", " << int(GetBValue(c)) << ")";
    out.push_back(s.str());
  }
  return out;
}

TEST_F(Gradient, WorkedExampleDrawsOneLinePerRowAndOneMore) {
  TBitmap bmp;
  FillSolid(bmp, 3, 6, RGB(9, 9, 9));
  button.DrawGradient(bmp.Canvas(), Rect(0, 0, 3, 4), RGB(0, 128, 10), RGB(2, 128, 0));
  // Rows 0 to 3, then the fifth line in row 4; row 5 is untouched.
  const std::vector<std::string> want = {"(0, 128, 10)", "(0, 128, 8)", "(1, 128, 5)",
                                         "(2, 128, 2)",  "(2, 128, 0)", "(9, 9, 9)"};
  EXPECT_EQ(RowColours(bmp), want);
  // Every line covers x = 0 to Right - 1.
  for (int y = 0; y < 5; ++y) EXPECT_EQ(bmp.Canvas()->Pixels(2, y), bmp.Canvas()->Pixels(0, y)) << y;
  // The pen keeps the last line's colour.
  EXPECT_EQ(bmp.Canvas()->Pen()->Color(), RGB(2, 128, 0));
}

TEST_F(Gradient, AtADeviceScaleItStepsOverDeviceRows) {
  // The red of column 1 down the device rows of a gradient over 'height' logical rows.
  auto rows = [&](double scale, int height, int from, int to) {
    TScaledSurface s;
    s.SetSize(2, height + 1, TDeviceScale(scale));
    button.DrawGradient(s.Canvas(), Rect(0, 0, 2, height), RGB(from, 0, 0), RGB(to, 0, 0));
    std::vector<int> red;
    const TSurface d = s.Surface();
    for (int y = 0; y < TDeviceScale(scale).ToDevice(height); ++y) red.push_back(GetRValue(PixelToColor(d.Row(y)[1])));
    return red;
  };
  auto bands = [](const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()).size(); };
  for (const double scale : {2.0, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // A face's gentle gradient, 48 steps over 196 rows: the same first and last colour and as many bands,
    // each about the scale times as many rows.
    const std::vector<int> one = rows(1, 196, 250, 202), device = rows(scale, 196, 250, 202);
    ASSERT_EQ(device.size(), static_cast<size_t>(TDeviceScale(scale).ToDevice(196)));
    EXPECT_EQ(device.front(), one.front());
    EXPECT_EQ(device.back(), one.back());
    EXPECT_EQ(bands(device), bands(one));
    for (const int level : {240, 230, 220, 210}) {
      const auto n1 = std::count(one.begin(), one.end(), level), nd = std::count(device.begin(), device.end(), level);
      EXPECT_NEAR(static_cast<double>(nd), n1 * scale, 1.5) << "band of " << level;
    }
    // A steep one, 200 steps over 50 rows: finer steps, a band per device row.
    const std::vector<int> steep = rows(scale, 50, 0, 200);
    EXPECT_EQ(steep.front(), 0);
    EXPECT_EQ(bands(steep), steep.size());
    EXPECT_TRUE(std::is_sorted(steep.begin(), steep.end()));
  }
  EXPECT_EQ(bands(rows(1, 50, 0, 200)), 50u);
}

TEST_F(Gradient, HalfwayValuesRoundToEven) {
  struct Case {
    int start, end, n;
    std::vector<int> rows;  // red of rows 0..n
  };
  const Case cases[] = {
      {0, 5, 2, {0, 2, 5}},      // 2.5 -> 2
      {1, 4, 2, {1, 2, 4}},      // 2.5 -> 2
      {3, 0, 2, {3, 2, 0}},      // 1.5 -> 2
      {0, 3, 2, {0, 2, 3}},      // 1.5 -> 2
      {0, 7, 2, {0, 4, 7}},      // 3.5 -> 4
      {10, 0, 4, {10, 8, 5, 2, 0}},  // 7.5 -> 8, 2.5 -> 2
      {255, 0, 2, {255, 128, 0}},    // 127.5 -> 128
  };
  for (const Case& c : cases) {
    TBitmap bmp;
    FillSolid(bmp, 1, c.n + 1, clWhite);
    button.DrawGradient(bmp.Canvas(), Rect(0, 0, 1, c.n), RGB(c.start, 0, 0), RGB(c.end, 0, 0));
    std::vector<int> got;
    for (int y = 0; y <= c.n; ++y) got.push_back(GetRValue(bmp.Canvas()->Pixels(0, y)));
    EXPECT_EQ(got, c.rows) << c.start << " to " << c.end << " over " << c.n;
  }
}

TEST_F(Gradient, RunningValuesAreAddedUpNotRecomputed) {
  // Red from 0 to 3 over 30 rows steps by 0.1. Added up, row 25 holds 2.500000000000001 and rounds to 3;
  // recomputed as 25 * 0.1 it would be exactly 2.5 and round to 2. Row 5 is exactly 0.5.
  TBitmap bmp;
  FillSolid(bmp, 1, 31, clWhite);
  button.DrawGradient(bmp.Canvas(), Rect(0, 0, 1, 30), RGB(0, 0, 0), RGB(3, 0, 0));
  const std::pair<int, int> rows[] = {{0, 0}, {5, 0}, {6, 1}, {15, 2}, {24, 2}, {25, 3}, {30, 3}};
  for (const auto& [y, red] : rows) EXPECT_EQ(GetRValue(bmp.Canvas()->Pixels(0, y)), red) << "row " << y;
}

TEST_F(Gradient, ZeroHeightDrawsTheStartColourInRowZeroAndNegativeHeightNothing) {
  TBitmap bmp;
  FillSolid(bmp, 3, 2, RGB(9, 9, 9));
  button.DrawGradient(bmp.Canvas(), Rect(0, 0, 3, 0), RGB(1, 2, 3), RGB(200, 100, 50));
  EXPECT_EQ(RowColours(bmp), (std::vector<std::string>{"(1, 2, 3)", "(9, 9, 9)"}));
  FillSolid(bmp, 3, 2, RGB(9, 9, 9));
  button.DrawGradient(bmp.Canvas(), Rect(0, 0, 3, -1), RGB(1, 2, 3), RGB(200, 100, 50));
  EXPECT_EQ(RowColours(bmp), (std::vector<std::string>{"(9, 9, 9)", "(9, 9, 9)"}));
  // A picture with no rows at all.
  TBitmap none;
  button.DrawGradient(none.Canvas(), Rect(0, 0, 0, 0), RGB(1, 2, 3), RGB(200, 100, 50));
  EXPECT_TRUE(none.Empty());
}

TEST_F(Gradient, OnlyTheLowThreeBytesOfAColourCount) {
  struct Case {
    const char* what;
    TColor start, end;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"high bytes set", static_cast<TColor>(0x7F000000u | 0x0A8000u), static_cast<TColor>(0x12000000u | 0x008002u),
       {"(0, 128, 10)", "(0, 128, 8)", "(1, 128, 5)", "(2, 128, 2)"}},
      // Not looked up as a system colour: button face (index 15) enters as red 15.
      {"system colour", clBtnFace, clBtnFace, {"(15, 0, 0)", "(15, 0, 0)", "(15, 0, 0)", "(15, 0, 0)"}},
  };
  for (const Case& c : cases) {
    TBitmap bmp;
    FillSolid(bmp, 2, 4, clWhite);
    button.DrawGradient(bmp.Canvas(), Rect(0, 0, 2, 4), c.start, c.end);
    EXPECT_EQ(RowColours(bmp), c.rows) << c.what;
  }
}

}  // namespace
