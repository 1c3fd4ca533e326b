#include "platform/graphics/Surface.h"

#include <algorithm>
#include <cstring>

void FillClipped(const TSurface& s, const TRegion& clip, const TRect& r, uint32_t pixel) {
  const TRect bounded = r.Intersect(s.BoundsRect());
  if (bounded.IsEmpty()) return;
  for (const TRect& c : clip.Rects()) {
    const TRect f = bounded.Intersect(c);
    if (f.IsEmpty()) continue;
    for (int32_t y = f.Top; y < f.Bottom; ++y) std::fill_n(s.Row(y) + f.Left, f.Width(), pixel);
  }
}

void BlitClipped(const TSurface& dst, const TRegion& clip, int32_t dx, int32_t dy, const TSurface& src,
                 const TRect& sr, bool transparent, uint32_t key) {
  const TRect srcPart = sr.Intersect(src.BoundsRect());
  if (srcPart.IsEmpty()) return;
  // Where the source rectangle lands, in destination coordinates.
  const int64_t ox = static_cast<int64_t>(dx) - sr.Left;
  const int64_t oy = static_cast<int64_t>(dy) - sr.Top;
  const int64_t l = srcPart.Left + ox, t = srcPart.Top + oy, r = srcPart.Right + ox, b = srcPart.Bottom + oy;
  TRect target{static_cast<int32_t>(std::clamp<int64_t>(l, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX)),
               static_cast<int32_t>(std::clamp<int64_t>(b, INT32_MIN, INT32_MAX))};
  target = target.Intersect(dst.BoundsRect());
  if (target.IsEmpty()) return;
  for (const TRect& c : clip.Rects()) {
    const TRect f = target.Intersect(c);
    if (f.IsEmpty()) continue;
    const int32_t w = f.Width();
    for (int32_t y = f.Top; y < f.Bottom; ++y) {
      const uint32_t* from = src.Row(static_cast<int32_t>(y - oy)) + (f.Left - ox);
      uint32_t* to = dst.Row(y) + f.Left;
      if (!transparent) {
        std::memmove(to, from, static_cast<size_t>(w) * sizeof(uint32_t));
      } else {
        // Branch-free, so that the compiler can vectorise it.
        for (int32_t x = 0; x < w; ++x) to[x] = from[x] != key ? from[x] : to[x];
      }
    }
  }
}
