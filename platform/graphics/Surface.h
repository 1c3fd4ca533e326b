// A view of 32-bit pixels (0x00RRGGBB) that drawing code writes into: a bitmap or a form's back surface.
#pragma once

#include <cstdint>

#include "platform/graphics/Region.h"

struct TSurface {
  uint32_t* Bits = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Stride = 0;  // in pixels

  uint32_t* Row(int32_t y) const { return Bits + static_cast<int64_t>(y) * Stride; }
  TRect BoundsRect() const { return {0, 0, Width, Height}; }
};

// Fills r (surface coordinates) with one pixel value, inside the clip rectangles only.
void FillClipped(const TSurface& s, const TRegion& clip, const TRect& r, uint32_t pixel);

// Copies src (its own rectangle sr) to dst at (dx, dy), inside the clip rectangles only.
// With a transparent key, pixels equal to it are left out.
void BlitClipped(const TSurface& dst, const TRegion& clip, int32_t dx, int32_t dy, const TSurface& src,
                 const TRect& sr, bool transparent, uint32_t key);
