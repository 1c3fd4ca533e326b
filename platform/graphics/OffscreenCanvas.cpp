#include "platform/graphics/OffscreenCanvas.h"

#include <climits>

#include "platform/graphics/Bitmap.h"
#include "platform/system/SysUtils.h"

namespace {

// The origin is the part's corner negated, which the very first column and row cannot be.
TRect Negatable(const TRect& r) {
  const TRect cut = r.Intersect({INT32_MIN + 1, INT32_MIN + 1, INT32_MAX, INT32_MAX});
  return cut.IsEmpty() ? TRect{} : cut;
}

}  // namespace

TOffscreenCanvas::TOffscreenCanvas(const TRect& Part) : FPart(Negatable(Part)) {
  const int64_t w = static_cast<int64_t>(FPart.Right) - FPart.Left, h = static_cast<int64_t>(FPart.Bottom) - FPart.Top;
  if (w > TBitmap::MaxPixels || h > TBitmap::MaxPixels || w * h > TBitmap::MaxPixels)
    throw EOutOfResources("Not enough memory for a picture of " + IntToStr(w) + " x " + IntToStr(h) + " pixels.");
  if (w * h > 0) FPixels = std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(w * h));
  FClip = TRegion({0, 0, FPart.Width(), FPart.Height()});
}

TOffscreenCanvas::~TOffscreenCanvas() = default;

bool TOffscreenCanvas::GetTarget(TCanvasTarget& T) {
  if (!FPixels) return false;
  T.Surface = {FPixels.get(), FPart.Width(), FPart.Height(), FPart.Width()};
  T.Origin = {-FPart.Left, -FPart.Top};
  T.Clip = &FClip;
  return true;
}
