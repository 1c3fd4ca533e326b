#include "platform/graphics/PartCanvas.h"

#include <algorithm>

TPartCanvas::TPartCanvas(TCanvas& Target, const TRect& Part) : FTarget(Target) {
  // Asked once: finding where a control draws takes longer than most drawing calls.
  TCanvasTarget& t = FTargetNow;
  if (!FTarget.Target(t)) return;
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const TRect part = t.Scale.ToDevice(TRect{clamp(int64_t{Part.Left} + t.Origin.X), clamp(int64_t{Part.Top} + t.Origin.Y),
                                            clamp(int64_t{Part.Right} + t.Origin.X), clamp(int64_t{Part.Bottom} + t.Origin.Y)});
  for (const TRect& r : t.Clip->Rects())
    if (const TRect i = r.Intersect(part); !i.IsEmpty()) FClip.Include(i);
}

TPartCanvas::~TPartCanvas() {
  if (FTouched.IsEmpty()) return;
  try {
    FTarget.MarkTouched(FTouched);
  } catch (...) {
    // Out of memory for the region: those pixels reach the screen with the next whole present.
  }
}

bool TPartCanvas::GetTarget(TCanvasTarget& T) {
  if (FClip.IsEmpty()) return false;
  T = FTargetNow;
  T.Clip = &FClip;
  return true;
}
