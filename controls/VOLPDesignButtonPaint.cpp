// The button's look.
#include <cmath>

#include "controls/VOLPDesignButton.h"
#include "platform/graphics/PartCanvas.h"
#include "platform/graphics/TextEngine.h"

namespace {

struct TColorSet {
  TColor Face, Grad, Dark, Light, Border, Text;
};

// Where glyph and caption stand for each layout, from the caption's centred place (tx0, ty0).
struct TLayoutInput {
  int W, H, tw, th, gw, gh, tx0, ty0;
};
struct TLayoutRule {
  int (*gx)(const TLayoutInput&);
  int (*gy)(const TLayoutInput&);
  int (*tx)(const TLayoutInput&);
  int (*ty)(const TLayoutInput&);
  // Spacing moves the glyph by (S div 2 + S mod 2) and the caption by S div 2, in these directions.
  int glyphDx, glyphDy, textDx, textDy;
};

constexpr TLayoutRule kLayoutRules[] = {
    // blGlyphLeft
    {[](const TLayoutInput& i) { return i.tx0 - i.gw / 2; }, [](const TLayoutInput& i) { return (i.H - i.gh) / 2; },
     [](const TLayoutInput& i) { return i.tx0 + i.gw / 2; }, [](const TLayoutInput& i) { return i.ty0; }, -1, 0, 1, 0},
    // blGlyphRight
    {[](const TLayoutInput& i) { return i.tx0 + i.tw - i.gw / 2; },
     [](const TLayoutInput& i) { return (i.H - i.gh) / 2; }, [](const TLayoutInput& i) { return i.tx0 - i.gw / 2; },
     [](const TLayoutInput& i) { return i.ty0; }, 1, 0, -1, 0},
    // blGlyphTop
    {[](const TLayoutInput& i) { return (i.W - i.gw) / 2; },
     [](const TLayoutInput& i) { return i.ty0 - i.gh / 2 - i.gh % 2; }, [](const TLayoutInput& i) { return i.tx0; },
     [](const TLayoutInput& i) { return i.ty0 + i.gh / 2; }, 0, -1, 0, 1},
    // blGlyphBottom
    {[](const TLayoutInput& i) { return (i.W - i.gw) / 2; }, [](const TLayoutInput& i) { return i.ty0 + i.th - i.gh / 2; },
     [](const TLayoutInput& i) { return i.tx0; }, [](const TLayoutInput& i) { return i.ty0 - i.gh / 2; }, 0, 1, 0, -1},
};

int CharCount(const std::string& s) {
  int n = 0;
  for (const char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// Draws straight onto the canvas's pixels, and only those it lets through (a paint cycle lets through
// what the update shows of the button): the face covers every pixel before anything is drawn over it,
// so each comes out as a paint of the whole button into an off-screen picture would make it.
void TVOLPDesignButton::Paint() {
  const int W = Width(), H = Height();
  unsigned set = FVisualState == vsHot ? ciOverSet : FVisualState == vsDown ? ciDownSet : ciNormalSet;
  if (!Enabled()) set = ciDisabledSet;
  const TColorSet colors{GetColor(set + ciFace),  GetColor(set + ciGrad),   GetColor(set + ciDark),
                         GetColor(set + ciLight), GetColor(set + ciBorder), GetColor(set + ciText)};

  // Text metrics only where they place something: finding a font is the costliest step of a first
  // paint, and an empty caption has no width.
  const std::string& caption = Caption();
  const bool glyph = !FGlyph->Empty();
  const bool stacked = FLayout == blGlyphTop || FLayout == blGlyphBottom;
  const int tw = caption.empty() ? 0 : MeasureText(*Font(), caption).Width;
  const int th = !caption.empty() || (glyph && stacked) ? MeasureText(*Font(), caption).Height : 0;
  int tx = (W - tw) / 2, ty = (H - th) / 2;
  int gx = 0, gy = 0;
  if (glyph) {
    const TLayoutInput in{W, H, tw, th, FGlyph->Width(), FGlyph->Height(), tx, ty};
    const TLayoutRule& rule = kLayoutRules[FLayout <= blGlyphBottom ? FLayout : blGlyphLeft];
    gx = rule.gx(in);
    gy = rule.gy(in);
    tx = rule.tx(in);
    ty = rule.ty(in);
    if (!caption.empty()) {
      const int glyphShift = FSpacing / 2 + FSpacing % 2, textShift = FSpacing / 2;
      gx += rule.glyphDx * glyphShift;
      gy += rule.glyphDy * glyphShift;
      tx += rule.textDx * textShift;
      ty += rule.textDy * textShift;
    }
    if (FVisualState == vsDown) {
      ++gx;
      ++gy;
    }
    FGlyph->SetTransparentColor(FGlyph->Canvas()->Pixels(0, 0));
    FGlyph->SetTransparent(FTransparentGlyph);
  }
  if (FVisualState == vsDown) {
    ++tx;
    ++ty;
  }

  // A canvas of its own, so that the control's canvas keeps its pen, brush and font.
  TPartCanvas own(*Canvas(), Rect(0, 0, W, H));
  TCanvas* c = &own;
  // The gradient's lines cover every pixel the face would.
  if (FGradient) {
    DrawGradient(c, Rect(0, 0, W, H), colors.Face, colors.Grad);
  } else {
    c->Brush()->SetColor(colors.Face);
    c->Brush()->SetStyle(bsSolid);
    c->Rectangle(0, 0, W, H);
  }
  if (glyph) c->Draw(gx, gy, FGlyph.get());
  if (!caption.empty()) {
    c->Font()->Assign(*Font());
    c->Font()->SetColor(colors.Text);
    c->Brush()->SetStyle(bsClear);
    TRect r{tx, ty, tx + tw, ty + th};
    DrawText(c->Handle(), caption, CharCount(caption), r, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }

  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetColor(colors.Border);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(0, 0, W, H);

  if (FCtl3D) {
    c->Pen()->SetColor(colors.Light);
    c->MoveTo(1, H - 2);
    c->LineTo(1, 1);
    c->LineTo(W - 1, 1);
    c->Pen()->SetColor(colors.Dark);
    c->MoveTo(W - 2, 1);
    c->LineTo(W - 2, H - 2);
    c->LineTo(1, H - 2);
  }

  if (FFocused) {
    c->Pen()->SetColor(FColorFocusRect);
    c->Rectangle(3, 3, W - 3, H - 3);
  }
}

void TVOLPDesignButton::DrawGradient(TCanvas* ACanvas, const TRect& ARect, TColor StartColor, TColor EndColor) {
  if (ARect.Bottom - ARect.Top < 0) return;
  // Over the rows of device pixels: where a logical pixel is several of them, the steps are finer and
  // the first and last colours stay what they are.
  const TRect rows = Rect(0, 0, ARect.Right, ARect.Bottom - ARect.Top);
  const int n = ACanvas->DeviceRows(rows);
  const int sr = GetRValue(StartColor), sg = GetGValue(StartColor), sb = GetBValue(StartColor);
  // A rectangle with no height draws its one line in the start colour.
  const double stepR = n == 0 ? 0.0 : static_cast<double>(GetRValue(EndColor) - sr) / n;
  const double stepG = n == 0 ? 0.0 : static_cast<double>(GetGValue(EndColor) - sg) / n;
  const double stepB = n == 0 ? 0.0 : static_cast<double>(GetBValue(EndColor) - sb) / n;
  double r = sr, g = sg, b = sb;
  // The lines are the pen's: its colour follows them, and a clear pen draws none.
  const bool drawn = ACanvas->Pen()->Style() != psClear;
  for (int i = 0; i <= n; ++i) {
    // nearbyint rounds halves to even in the default rounding mode.
    const int ri = static_cast<int>(static_cast<int64_t>(std::nearbyint(r)) & 0xFF);
    const int gi = static_cast<int>(static_cast<int64_t>(std::nearbyint(g)) & 0xFF);
    const int bi = static_cast<int>(static_cast<int64_t>(std::nearbyint(b)) & 0xFF);
    ACanvas->Pen()->SetColor(ri + gi * 0x100 + bi * 0x10000);
    if (drawn) ACanvas->FillDeviceRow(rows, i, ACanvas->Pen()->Color());
    r += stepR;
    g += stepG;
    b += stepB;
  }
  ACanvas->MoveTo(ARect.Right, rows.Bottom);
}
