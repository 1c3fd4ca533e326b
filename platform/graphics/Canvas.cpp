#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/AccelPrefix.h"
#include "platform/system/Utf8.h"

namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A rectangle in canvas coordinates moved onto the surface, saturating instead of overflowing.
TRect ToSurface(const TCanvasTarget& t, int64_t l, int64_t tp, int64_t r, int64_t b) {
  return {Clamp32(l + t.Origin.X), Clamp32(tp + t.Origin.Y), Clamp32(r + t.Origin.X), Clamp32(b + t.Origin.Y)};
}

uint32_t PixelOf(TColor c) { return ColorToPixel(ColorToRGB(c)); }

// Between 32-bit end points, 2 * i * dMinor needs 66 bits.
__extension__ using TWide = __int128;

// floor(a / b) for b > 0.
TWide FloorDiv(TWide a, TWide b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Only what the clip let through has changed; the screen need not get the rest.
void MarkChanged(TCanvas& c, const TCanvasTarget& t, const TRect& r) {
  const TRect changed = r.Intersect(t.Clip->BoundsRect());
  if (!changed.IsEmpty()) c.MarkTouched(changed);
}

}  // namespace

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

void TCanvas::FillLocal(const TCanvasTarget& t, const TRect& local, uint32_t pixel) {
  const TRect r = ToSurface(t, local.Left, local.Top, local.Right, local.Bottom).Intersect(t.Surface.BoundsRect());
  if (r.IsEmpty()) return;
  FillClipped(t.Surface, *t.Clip, r, pixel);
  MarkChanged(*this, t, r);
}

void TCanvas::LineTo(int X, int Y) {
  const TPoint from = FPenPos;
  FPenPos = {X, Y};
  TCanvasTarget t;
  if (FPen.Style() == psClear || !GetTarget(t)) return;
  const uint32_t pixel = PixelOf(FPen.Color());
  const int64_t x0 = from.X, y0 = from.Y, x1 = X, y1 = Y;
  const int64_t dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return;
  if (dy == 0) {  // horizontal: x0 up to, not including, x1
    const int64_t l = dx > 0 ? x0 : x1 + 1, r = dx > 0 ? x1 : x0 + 1;
    FillLocal(t, {Clamp32(l), Clamp32(y0), Clamp32(r), Clamp32(y0 + 1)}, pixel);
    return;
  }
  if (dx == 0) {
    const int64_t tp = dy > 0 ? y0 : y1 + 1, b = dy > 0 ? y1 : y0 + 1;
    FillLocal(t, {Clamp32(x0), Clamp32(tp), Clamp32(x0 + 1), Clamp32(b)}, pixel);
    return;
  }
  // A slanted line: step along the major axis, but only over the steps that can land on the surface,
  // so that far-away end points cost nothing.
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const int64_t sMajor = dMajor > 0 ? 1 : -1;
  const int64_t lo = (xMajor ? -static_cast<int64_t>(t.Origin.X) : -static_cast<int64_t>(t.Origin.Y));
  const int64_t hi = lo + (xMajor ? t.Surface.Width : t.Surface.Height);  // visible major range [lo, hi)
  int64_t iFirst = 0, iLast = n - 1;
  if (sMajor > 0) {
    iFirst = std::max<int64_t>(iFirst, lo - major0);
    iLast = std::min<int64_t>(iLast, hi - 1 - major0);
  } else {
    iFirst = std::max<int64_t>(iFirst, major0 - (hi - 1));
    iLast = std::min<int64_t>(iLast, major0 - lo);
  }
  TRect touched;
  for (int64_t i = iFirst; i <= iLast; ++i) {
    const int64_t major = major0 + sMajor * i;
    const int64_t minor = minor0 + static_cast<int64_t>(FloorDiv(TWide{2} * i * dMinor + n, TWide{2} * n));
    const int64_t px = (xMajor ? major : minor) + t.Origin.X, py = (xMajor ? minor : major) + t.Origin.Y;
    if (px < 0 || py < 0 || px >= t.Surface.Width || py >= t.Surface.Height) continue;
    const TPoint p{static_cast<int32_t>(px), static_cast<int32_t>(py)};
    if (!t.Clip->Contains(p)) continue;
    t.Surface.Row(p.Y)[p.X] = pixel;
    touched = touched.Union({p.X, p.Y, p.X + 1, p.Y + 1});
  }
  if (!touched.IsEmpty()) Touched(touched);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  TCanvasTarget t;
  if (!GetTarget(t)) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  const int64_t l = X1, tp = Y1, r = X2, b = Y2;
  const bool outline = FPen.Style() != psClear;
  if (FBrush.Style() != bsClear) {
    const uint32_t fill = PixelOf(FBrush.Color());
    if (outline)
      FillLocal(t, {Clamp32(l + 1), Clamp32(tp + 1), Clamp32(r - 1), Clamp32(b - 1)}, fill);
    else
      FillLocal(t, {Clamp32(l), Clamp32(tp), Clamp32(r - 1), Clamp32(b - 1)}, fill);
  }
  if (!outline || r - l < 1 || b - tp < 1) return;
  const uint32_t pen = PixelOf(FPen.Color());
  FillLocal(t, {Clamp32(l), Clamp32(tp), Clamp32(r), Clamp32(tp + 1)}, pen);
  FillLocal(t, {Clamp32(l), Clamp32(b - 1), Clamp32(r), Clamp32(b)}, pen);
  FillLocal(t, {Clamp32(l), Clamp32(tp), Clamp32(l + 1), Clamp32(b)}, pen);
  FillLocal(t, {Clamp32(r - 1), Clamp32(tp), Clamp32(r), Clamp32(b)}, pen);
}

void TCanvas::FillRect(const TRect& R) {
  TCanvasTarget t;
  if (FBrush.Style() == bsClear || !GetTarget(t)) return;
  FillLocal(t, R, PixelOf(FBrush.Color()));
}

void TCanvas::Draw(int X, int Y, TBitmap* Graphic) {
  TCanvasTarget t;
  if (Graphic == nullptr || Graphic->Empty() || !GetTarget(t)) return;
  const TSurface src = Graphic->Surface();
  bool transparent = Graphic->Transparent();
  uint32_t key = 0;
  if (transparent) {
    // An unset transparent colour means the bottom-left pixel's.
    key = Graphic->TransparentColor() == clDefault ? src.Row(src.Height - 1)[0]
                                                   : PixelOf(Graphic->TransparentColor());
  }
  const TRect dest = ToSurface(t, X, Y, static_cast<int64_t>(X) + src.Width, static_cast<int64_t>(Y) + src.Height);
  BlitClipped(t.Surface, *t.Clip, Clamp32(static_cast<int64_t>(X) + t.Origin.X),
              Clamp32(static_cast<int64_t>(Y) + t.Origin.Y), src, src.BoundsRect(), transparent, key);
  MarkChanged(*this, t, dest.Intersect(t.Surface.BoundsRect()));
}

TColor TCanvas::Pixels(int X, int Y) {
  TCanvasTarget t;
  if (!GetTarget(t)) return -1;
  const int64_t px = static_cast<int64_t>(X) + t.Origin.X, py = static_cast<int64_t>(Y) + t.Origin.Y;
  if (px < 0 || py < 0 || px >= t.Surface.Width || py >= t.Surface.Height) return -1;
  const TPoint p{static_cast<int32_t>(px), static_cast<int32_t>(py)};
  if (!t.Clip->Contains(p)) return -1;
  return PixelToColor(t.Surface.Row(p.Y)[p.X]);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  TCanvasTarget t;
  if (!GetTarget(t)) return;
  FillLocal(t, {X, Y, Clamp32(static_cast<int64_t>(X) + 1), Clamp32(static_cast<int64_t>(Y) + 1)}, PixelOf(Color));
}

TSize TCanvas::TextExtent(const std::string& Text) {
  const TTextExtent e = MeasureText(FFont, Text);
  return {e.Width, e.Height};
}

int TCanvas::TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
int TCanvas::TextHeight(const std::string& Text) { return TextExtent(Text).cy; }

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
  TRect r{X, Y, X, Y};
  DrawText(this, Text, -1, r, DT_NOCLIP | DT_SINGLELINE | DT_NOPREFIX);
  FPenPos = {Clamp32(static_cast<int64_t>(X) + TextWidth(Text)), Y};
}

namespace {

// Splits off the first Count code points of a UTF-8 text (-1: all of it).
std::string FirstChars(const std::string& s, int count) {
  if (count < 0) return s;
  size_t i = 0;
  for (int n = 0; i < s.size() && n < count; ++n) NextCodePoint(s, i);
  return s.substr(0, i);
}

}  // namespace

int DrawText(HDC DC, const std::string& Text, int Count, TRect& R, unsigned Format) {
  if (DC == nullptr) return 0;
  TFont& font = *DC->Font();
  std::string text = FirstChars(Text, Count);
  int underline = -1;
  if (!(Format & DT_NOPREFIX)) {
    TAccelCaption caption = ParseAccelPrefixes(text);
    text = std::move(caption.Text);
    underline = caption.AccelIndex;
  }

  std::vector<std::string> lines;
  if (Format & DT_SINGLELINE) {
    lines.push_back(text);
  } else {
    size_t start = 0;
    for (;;) {
      const size_t nl = text.find('\n', start);
      std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      if (nl == std::string::npos) break;
      start = nl + 1;
    }
  }
  int width = 0;
  const int lineHeight = MeasureText(font, std::string_view()).Height;
  for (const std::string& l : lines) width = std::max(width, MeasureText(font, l).Width);
  const int height = lineHeight * static_cast<int>(lines.size());
  if (Format & DT_CALCRECT) {
    R.Right = Clamp32(static_cast<int64_t>(R.Left) + width);
    R.Bottom = Clamp32(static_cast<int64_t>(R.Top) + height);
    return height;
  }

  TCanvasTarget t;
  if (!DC->Target(t)) return height;
  TRegion clip = *t.Clip;
  if (!(Format & DT_NOCLIP)) clip.IntersectWith(ToSurface(t, R.Left, R.Top, R.Right, R.Bottom));

  int64_t y = R.Top;
  if (Format & DT_SINGLELINE) {
    if (Format & DT_VCENTER)
      y = R.Top + (static_cast<int64_t>(R.Bottom) - R.Top - height) / 2;
    else if (Format & DT_BOTTOM)
      y = static_cast<int64_t>(R.Bottom) - height;
  }
  const TColor color = font.Color();
  const bool opaque = DC->Brush()->Style() != bsClear;
  for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
    const int w = MeasureText(font, lines[i]).Width;
    int64_t x = R.Left;
    if (Format & DT_CENTER)
      x = R.Left + (static_cast<int64_t>(R.Right) - R.Left - w) / 2;
    else if (Format & DT_RIGHT)
      x = static_cast<int64_t>(R.Right) - w;
    const TRect box = ToSurface(t, x, y, x + w, y + lineHeight);
    if (opaque) FillClipped(t.Surface, clip, box, PixelOf(DC->Brush()->Color()));
    RenderText(t.Surface, clip, box.Left, box.Top, font, lines[i], color, i == 0 ? underline : -1);
    // Ink may reach past the line box (overhangs, accents) by about a line's height.
    const TRect inked = ToSurface(t, x - lineHeight, y - lineHeight, x + w + lineHeight, y + 2 * lineHeight);
    MarkChanged(*DC, t, inked.Intersect(t.Surface.BoundsRect()).Intersect(clip.BoundsRect()));
  }
  return height;
}
