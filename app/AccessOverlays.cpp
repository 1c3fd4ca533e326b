#include "app/AccessOverlays.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr TColor kBlack = 0x000000;
constexpr TColor kYellow = 0x00FFFF;  // blue, green, red
constexpr uint32_t kTrackPixel = 0x404040;
constexpr uint32_t kFillPixel = 0xFFD800;
constexpr uint32_t kEdgePixel = 0x000000;

}  // namespace

TScanFrame::TScanFrame(TWinControl& Parent) : TCustomControl(nullptr) {
  SetVisible(false);
  SetTabStop(false);
  SetParent(&Parent);
}

void TScanFrame::Around(const TControl* Picture) {
  if (Picture == nullptr) {
    SetVisible(false);
    return;
  }
  TRect r = Picture->BoundsRect();
  r = TRect{r.Left - kWidth, r.Top - kWidth, r.Right + kWidth, r.Bottom + kWidth};
  // Inside the window: at its edge a band lies over the picture's own edge instead.
  r = TRect{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, Parent()->ClientWidth()),
            std::min(r.Bottom, Parent()->ClientHeight())};
  if (r.Width() < 3 * kWidth || r.Height() < 3 * kWidth) {
    SetVisible(false);  // a picture as good as out of the window
    return;
  }
  SetBounds(r.Left, r.Top, r.Width(), r.Height());
  SetVisible(true);
  BringToFront();
  Invalidate();
}

TRegion TScanFrame::Shape() const {
  TRegion shape(ClientRect());
  shape.Subtract(TRect{kWidth, kWidth, Width() - kWidth, Height() - kWidth});
  return shape;
}

void TScanFrame::Paint() {
  TCanvas& c = *Canvas();
  const auto band = [&](int Inset, int Thickness, TColor Color) {
    c.Brush()->SetColor(Color);
    const int l = Inset, t = Inset, r = Width() - Inset, b = Height() - Inset;
    c.FillRect({l, t, r, t + Thickness});
    c.FillRect({l, b - Thickness, r, b});
    c.FillRect({l, t + Thickness, l + Thickness, b - Thickness});
    c.FillRect({r - Thickness, t + Thickness, r, b - Thickness});
  };
  band(0, kOuter, kBlack);
  band(kOuter, kWidth - kOuter - kInner, kYellow);
  band(kWidth - kInner, kInner, kBlack);
}

TDwellRing::TDwellRing(TWinControl& Parent) : TCustomControl(nullptr) {
  SetVisible(false);
  SetTabStop(false);
  SetParent(&Parent);
  SetBounds(0, 0, kSize, kSize);
}

void TDwellRing::Show(TPoint P, const TRect& Within, double Progress) {
  int left = P.X - kSize / 2, top = P.Y - kSize / 2;
  if (Within.Width() >= kSize) left = std::clamp(left, Within.Left, Within.Right - kSize);
  if (Within.Height() >= kSize) top = std::clamp(top, Within.Top, Within.Bottom - kSize);
  const bool moved = left != Left() || top != Top() || !Visible();
  FProgress = std::clamp(Progress, 0.0, 1.0);
  SetBounds(left, top, kSize, kSize);
  SetVisible(true);
  if (moved) BringToFront();
  Invalidate();
}

// The ring in logical pixels: every pixel whose middle lies within the band.
TRegion TDwellRing::Shape() const {
  TRegion shape;
  const double c = kSize / 2.0, outer = kSize / 2.0, inner = outer - kBand;
  for (int y = 0; y < kSize; ++y) {
    const double dy = y + 0.5 - c;
    if (std::fabs(dy) >= outer) continue;
    const double xo = std::sqrt(outer * outer - dy * dy);
    const int l = static_cast<int>(std::lround(c - xo)), r = static_cast<int>(std::lround(c + xo));
    if (std::fabs(dy) >= inner) {
      shape.Include(TRect{l, y, r, y + 1});
      continue;
    }
    const double xi = std::sqrt(inner * inner - dy * dy);
    const int il = static_cast<int>(std::lround(c - xi)), ir = static_cast<int>(std::lround(c + xi));
    shape.Include(TRect{l, y, il, y + 1});
    shape.Include(TRect{ir, y, r, y + 1});
  }
  return shape;
}

// Drawn pixel by pixel of the device, so the ring is round at every scale; every pixel of the shape is
// drawn, the ones just outside the round band as its black edge.
void TDwellRing::Paint() {
  TCanvasTarget t;
  if (!Canvas()->Target(t) || t.Clip == nullptr) return;
  const TRect device = t.Scale.ToDevice(Bounds(t.Origin.X, t.Origin.Y, kSize, kSize)).Intersect(t.Surface.BoundsRect());
  if (device.IsEmpty()) return;
  const double k = t.Scale.Factor();
  const double cx = (device.Left + device.Right) / 2.0, cy = (device.Top + device.Bottom) / 2.0;
  const double outer = kSize / 2.0 * k, inner = outer - kBand * k, edge = 2 * k;
  const double filled = FProgress * 2 * std::numbers::pi;
  for (const TRect& clip : t.Clip->Rects()) {
    const TRect r = clip.Intersect(device);
    for (int y = r.Top; y < r.Bottom; ++y) {
      uint32_t* row = t.Surface.Row(y);
      const double dy = y + 0.5 - cy;
      for (int x = r.Left; x < r.Right; ++x) {
        const double dx = x + 0.5 - cx;
        const double d = std::sqrt(dx * dx + dy * dy);
        uint32_t pixel = kEdgePixel;
        if (d > inner + edge && d < outer - edge) {
          // Clockwise from twelve o'clock.
          double angle = std::atan2(dx, -dy);
          if (angle < 0) angle += 2 * std::numbers::pi;
          pixel = angle <= filled ? kFillPixel : kTrackPixel;
        }
        row[x] = pixel;
      }
    }
    if (!r.IsEmpty()) Canvas()->MarkTouched(r);
  }
}
