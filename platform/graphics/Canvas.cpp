#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Resample.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/AccelPrefix.h"
#include "platform/system/Utf8.h"

namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A rectangle in canvas coordinates moved onto the surface's device pixels, saturating instead of
// overflowing.
TRect ToSurface(const TCanvasTarget& t, int64_t l, int64_t tp, int64_t r, int64_t b) {
  if (t.Scale.IsOne())
    return {Clamp32(l + t.Origin.X), Clamp32(tp + t.Origin.Y), Clamp32(r + t.Origin.X), Clamp32(b + t.Origin.Y)};
  const TDeviceScale& s = t.Scale;
  return {s.ToDevice(l + t.Origin.X), s.ToDevice(tp + t.Origin.Y), s.ToDevice(r + t.Origin.X),
          s.ToDevice(b + t.Origin.Y)};
}

// The font at the device's pixel size: text is rasterised at that size, not enlarged.
const TFont& DeviceFont(const TFont& Font, const TDeviceScale& Scale) {
  if (Scale.IsOne()) return Font;
  static TFont scaled;  // painting runs on the GUI thread alone
  scaled.Assign(Font);
  const double f = Scale.Factor();
  if (Font.Height() != 0)
    scaled.SetHeight(static_cast<int>(std::lround(Font.Height() * f)));
  else
    scaled.SetPixelsPerInch(static_cast<int>(std::lround(Font.PixelsPerInch() * f)));
  return scaled;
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
  FillDevice(t, ToSurface(t, local.Left, local.Top, local.Right, local.Bottom), pixel);
}

void TCanvas::FillDevice(const TCanvasTarget& t, const TRect& device, uint32_t pixel) {
  const TRect r = device.Intersect(t.Surface.BoundsRect());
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
  // so that far-away end points cost nothing. At a device scale each of its logical pixels is a block.
  const bool scaled = !t.Scale.IsOne();
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  const int64_t sMajor = dMajor > 0 ? 1 : -1;
  const int64_t lo = (xMajor ? -static_cast<int64_t>(t.Origin.X) : -static_cast<int64_t>(t.Origin.Y));
  const int32_t extent = xMajor ? t.Surface.Width : t.Surface.Height;
  const int64_t hi = lo + (scaled ? int64_t{t.Scale.ToLogical(int64_t{extent} - 1)} + 1 : extent);  // visible [lo, hi)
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
    if (scaled) {
      const int64_t lx = xMajor ? major : minor, ly = xMajor ? minor : major;
      FillLocal(t, {Clamp32(lx), Clamp32(ly), Clamp32(lx + 1), Clamp32(ly + 1)}, pixel);
      continue;
    }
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
  if (!t.Scale.IsOne()) {
    // Resampled once to its size in device pixels, wherever it stands: a picture being dragged keeps
    // its copy.
    const TRect at = ToSurface(t, X, Y, X, Y);
    const TSurface scaled = Graphic->Scaled(t.Scale.ToDevice(src.Width), t.Scale.ToDevice(src.Height), transparent, key);
    BlitClipped(t.Surface, *t.Clip, at.Left, at.Top, scaled, scaled.BoundsRect(), transparent, kTransparentPixel);
    const TRect dest{at.Left, at.Top, Clamp32(int64_t{at.Left} + scaled.Width), Clamp32(int64_t{at.Top} + scaled.Height)};
    MarkChanged(*this, t, dest.Intersect(t.Surface.BoundsRect()));
    return;
  }
  const TRect dest = ToSurface(t, X, Y, static_cast<int64_t>(X) + src.Width, static_cast<int64_t>(Y) + src.Height);
  BlitClipped(t.Surface, *t.Clip, Clamp32(static_cast<int64_t>(X) + t.Origin.X),
              Clamp32(static_cast<int64_t>(Y) + t.Origin.Y), src, src.BoundsRect(), transparent, key);
  MarkChanged(*this, t, dest.Intersect(t.Surface.BoundsRect()));
}

TColor TCanvas::Pixels(int X, int Y) {
  TCanvasTarget t;
  if (!GetTarget(t)) return -1;
  const TRect at = ToSurface(t, X, Y, X, Y);
  const int64_t px = at.Left, py = at.Top;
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

TDeviceScale TCanvas::Scale() {
  TCanvasTarget t;
  return GetTarget(t) ? t.Scale : TDeviceScale();
}

int TCanvas::DeviceRows(const TRect& R) {
  TCanvasTarget t;
  if (!GetTarget(t)) return std::max(R.Height(), 0);
  return std::max(ToSurface(t, R.Left, R.Top, R.Right, R.Bottom).Height(), 0);
}

void TCanvas::FillDeviceRow(const TRect& R, int Row, TColor Color) {
  TCanvasTarget t;
  if (!GetTarget(t)) return;
  const TRect d = ToSurface(t, R.Left, R.Top, R.Right, R.Bottom);
  const int64_t y = int64_t{d.Top} + Row;
  if (y < 0 || y >= t.Surface.Height) return;
  FillDevice(t, {d.Left, static_cast<int32_t>(y), d.Right, static_cast<int32_t>(y + 1)}, PixelOf(Color));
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
  // Laid out again in device pixels, with the font at the device's size, so that text centred in a
  // rectangle is centred to the device pixel.
  const TFont& deviceFont = DeviceFont(font, t.Scale);
  const TRect box = ToSurface(t, R.Left, R.Top, R.Right, R.Bottom);
  TRegion clip = *t.Clip;
  if (!(Format & DT_NOCLIP)) clip.IntersectWith(box);
  const int deviceLine = t.Scale.IsOne() ? lineHeight : MeasureText(deviceFont, std::string_view()).Height;
  const int64_t deviceHeight = int64_t{deviceLine} * static_cast<int64_t>(lines.size());

  int64_t y = box.Top;
  if (Format & DT_SINGLELINE) {
    if (Format & DT_VCENTER)
      y = box.Top + (static_cast<int64_t>(box.Bottom) - box.Top - deviceHeight) / 2;
    else if (Format & DT_BOTTOM)
      y = static_cast<int64_t>(box.Bottom) - deviceHeight;
  }
  const TColor color = font.Color();
  const bool opaque = DC->Brush()->Style() != bsClear;
  for (size_t i = 0; i < lines.size(); ++i, y += deviceLine) {
    const int w = MeasureText(deviceFont, lines[i]).Width;
    int64_t x = box.Left;
    if (Format & DT_CENTER)
      x = box.Left + (static_cast<int64_t>(box.Right) - box.Left - w) / 2;
    else if (Format & DT_RIGHT)
      x = static_cast<int64_t>(box.Right) - w;
    const TRect lineBox{Clamp32(x), Clamp32(y), Clamp32(x + w), Clamp32(y + deviceLine)};
    if (opaque) FillClipped(t.Surface, clip, lineBox, PixelOf(DC->Brush()->Color()));
    RenderText(t.Surface, clip, lineBox.Left, lineBox.Top, deviceFont, lines[i], color, i == 0 ? underline : -1);
    // Ink may reach past the line box (overhangs, accents) by about a line's height.
    const TRect inked{Clamp32(x - deviceLine), Clamp32(y - deviceLine), Clamp32(x + w + deviceLine),
                      Clamp32(y + 2 * int64_t{deviceLine})};
    MarkChanged(*DC, t, inked.Intersect(t.Surface.BoundsRect()).Intersect(clip.BoundsRect()));
  }
  return height;
}
