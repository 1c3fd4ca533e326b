// Pictures drawn at a device scale: resampled with a filter that keeps them smooth when enlarged and
// free of moiré when reduced.
#pragma once

#include <cstdint>

#include "platform/graphics/Surface.h"

// Marks a pixel of a resampled picture that stays transparent; no colour (0x00RRGGBB) is ever equal to it.
inline constexpr uint32_t kTransparentPixel = 0xFF000000u;

// Fills Dst (its own size) with Src resampled to that size. With Keyed, source pixels equal to Key give no
// colour to any result pixel, and a result pixel whose nearest source pixel is Key reads kTransparentPixel:
// transparency is decided on the source pixels, so no key colour bleeds into the edges. Raises
// EOutOfResources when the resampler has no memory.
void Resample(const TSurface& Src, const TSurface& Dst, bool Keyed, uint32_t Key);
