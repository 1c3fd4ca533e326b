#include "app/MainIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

struct TColor {
  double R = 0, G = 0, B = 0, A = 0;  // straight alpha, 0..1
};

constexpr TColor Rgb(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

constexpr TColor kSkyTop = Rgb(0x4FB3F0);
constexpr TColor kSkyBottom = Rgb(0xBFE6FF);
constexpr TColor kBorder = Rgb(0x2B6A9E);
constexpr TColor kSun = Rgb(0xFFCC1A);
constexpr TColor kSunRim = Rgb(0xF29A12);
constexpr TColor kCloud = Rgb(0xFFFFFF);
constexpr TColor kHillBack = Rgb(0x3FA34D);
constexpr TColor kHillFront = Rgb(0x6CCB4F);
constexpr TColor kHillRim = Rgb(0x2E7D32);

// Geometry in pixels of the target size. The small sizes drop the rays and the cloud, which would
// only blur into the sky, and keep the sun big enough to stay a clear yellow dot.
struct TLayout {
  int Size;
  double Radius;     // tile corners; above 3.5 px, so the corner pixel itself stays clear
  double Border;     // dark frame, so the tile holds against light and dark panels alike
  double SunX, SunY, SunR, SunRim;
  int Rays;          // 0: none
  double RayFrom, RayTo, RayWidth;
  bool Cloud;
  double CloudX, CloudY, CloudR;
  double BackX, BackY, BackR;    // the far hill, a circle mostly below the tile
  double FrontX, FrontY, FrontR;  // the near hill
  double HillRim;
};

constexpr TLayout kLayouts[] = {
    {16, 4.0, 1.0, 10.0, 5.5, 3.2, 0.0, 0, 0, 0, 0, false, 0, 0, 0, 12.0, 16.5, 7.0, 3.0, 18.5, 8.0, 0.0},
    {24, 5.5, 1.0, 14.5, 8.5, 4.3, 0.8, 0, 0, 0, 0, false, 0, 0, 0, 18.0, 25.0, 11.0, 4.0, 28.0, 12.0, 0.8},
    {32, 7.0, 1.5, 19.5, 10.5, 4.6, 1.0, 8, 6.4, 8.6, 1.4, false, 0, 0, 0, 24.0, 33.5, 14.5, 5.5, 37.5, 16.0, 1.0},
    {48, 10.0, 2.0, 29.0, 15.5, 6.8, 1.3, 8, 9.4, 12.6, 1.9, true, 11.5, 14.5, 3.0, 36.0, 50.0, 22.0, 8.0,
     56.0, 24.0, 1.3},
};

double Distance(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}

// Distance from the point to the tile's outline, negative inside.
double TileDistance(const TLayout& l, double x, double y) {
  const double half = l.Size / 2.0;
  const double inner = half - l.Radius;
  const double dx = std::max(std::abs(x - half) - inner, 0.0);
  const double dy = std::max(std::abs(y - half) - inner, 0.0);
  const double outside = std::hypot(dx, dy);
  const double inside = std::min(std::max(std::abs(x - half), std::abs(y - half)) - inner, 0.0);
  return outside + inside - l.Radius;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  return Distance(px, py, ax + t * vx, ay + t * vy);
}

TColor Mix(const TColor& a, const TColor& b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

// The sun's rays as segments; the same for every sample of one size.
struct TRay {
  double Ax, Ay, Bx, By;
};

std::vector<TRay> RaysOf(const TLayout& l) {
  std::vector<TRay> rays;
  for (int i = 0; i < l.Rays; ++i) {
    const double a = i * 2 * std::numbers::pi / l.Rays + std::numbers::pi / l.Rays;
    const double ux = std::cos(a), uy = std::sin(a);
    rays.push_back({l.SunX + ux * l.RayFrom, l.SunY + uy * l.RayFrom, l.SunX + ux * l.RayTo, l.SunY + uy * l.RayTo});
  }
  return rays;
}

// The colour at one sample point; painted back to front.
TColor Sample(const TLayout& l, const std::vector<TRay>& rays, double x, double y) {
  const double tile = TileDistance(l, x, y);
  if (tile > 0) return {};
  TColor c = Mix(kSkyTop, kSkyBottom, std::clamp(y / l.Size, 0.0, 1.0));

  const double sun = Distance(x, y, l.SunX, l.SunY);
  // Rays only reach so far from the sun's centre.
  if (sun <= l.RayTo + l.RayWidth) {
    for (const TRay& r : rays)
      if (SegmentDistance(x, y, r.Ax, r.Ay, r.Bx, r.By) <= l.RayWidth / 2) c = kSunRim;
  }
  if (sun <= l.SunR) c = sun > l.SunR - l.SunRim ? kSunRim : kSun;

  if (l.Cloud) {
    const double r = l.CloudR;
    const bool inCloud = Distance(x, y, l.CloudX, l.CloudY) <= r ||
                         Distance(x, y, l.CloudX - 1.3 * r, l.CloudY + 0.55 * r) <= 0.75 * r ||
                         Distance(x, y, l.CloudX + 1.3 * r, l.CloudY + 0.55 * r) <= 0.75 * r ||
                         (std::abs(x - l.CloudX) <= 1.3 * r && y >= l.CloudY && y <= l.CloudY + 1.3 * r);
    if (inCloud) c = kCloud;
  }

  const double back = Distance(x, y, l.BackX, l.BackY);
  if (back <= l.BackR) c = back > l.BackR - l.HillRim ? kHillRim : kHillBack;
  const double front = Distance(x, y, l.FrontX, l.FrontY);
  if (front <= l.FrontR) c = front > l.FrontR - l.HillRim ? kHillRim : kHillFront;

  if (tile > -l.Border) c = kBorder;
  return c;
}

uint8_t Channel(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

TIconImage Draw(const TLayout& l) {
  // A 4 by 4 grid per pixel smooths the curves (finer grids cost start-up time and show no better at
  // these sizes); averaged premultiplied so that the transparent
  // outside does not darken the rim.
  constexpr int kGrid = 4;
  const std::vector<TRay> rays = RaysOf(l);
  TIconImage image;
  image.Size = l.Size;
  image.Pixels.reserve(static_cast<size_t>(l.Size) * l.Size);
  for (int py = 0; py < l.Size; ++py) {
    for (int px = 0; px < l.Size; ++px) {
      double r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          const TColor c = Sample(l, rays, px + (sx + 0.5) / kGrid, py + (sy + 0.5) / kGrid);
          r += c.R * c.A;
          g += c.G * c.A;
          b += c.B * c.A;
          a += c.A;
        }
      }
      const uint8_t alpha = Channel(a / (kGrid * kGrid));
      uint32_t pixel = 0;
      if (alpha > 0) {
        pixel = static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(Channel(r / a)) << 16 |
                static_cast<uint32_t>(Channel(g / a)) << 8 | Channel(b / a);
      }
      image.Pixels.push_back(pixel);
    }
  }
  return image;
}

TLayout Scaled(const TLayout& l, int Size) {
  const double f = static_cast<double>(Size) / l.Size;
  TLayout s = l;
  s.Size = Size;
  for (double* v : {&s.Radius, &s.Border, &s.SunX, &s.SunY, &s.SunR, &s.SunRim, &s.RayFrom, &s.RayTo, &s.RayWidth,
                    &s.CloudX, &s.CloudY, &s.CloudR, &s.BackX, &s.BackY, &s.BackR, &s.FrontX, &s.FrontY, &s.FrontR,
                    &s.HillRim})
    *v *= f;
  return s;
}

}  // namespace

TIconImage MainIconImage(int Size) {
  if (Size <= 0) return {};
  const TLayout* base = &kLayouts[0];
  for (const TLayout& l : kLayouts) {
    if (l.Size <= Size) base = &l;
  }
  return Draw(base->Size == Size ? *base : Scaled(*base, Size));
}

std::vector<TIconImage> MainIconImages() {
  std::vector<TIconImage> images;
  for (const TLayout& l : kLayouts) images.push_back(Draw(l));
  return images;
}
