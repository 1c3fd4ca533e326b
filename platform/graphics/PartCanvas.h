// TPartCanvas: draws on another canvas's pixels, only inside one rectangle of it, with a pen, brush
// and font of its own; a control paints a part of itself through it and leaves its canvas as it was.
#pragma once

#include "platform/graphics/Canvas.h"

class TPartCanvas final : public TCanvas {
 public:
  // Part in Target's coordinates. Target must stay where it draws while this canvas is in use; what
  // was drawn is reported to it as one rectangle when this canvas goes.
  TPartCanvas(TCanvas& Target, const TRect& Part);
  ~TPartCanvas() override;

 protected:
  bool GetTarget(TCanvasTarget& T) override;
  void Touched(const TRect& R) override { FTouched = FTouched.Union(R); }

 private:
  TCanvas& FTarget;
  TCanvasTarget FTargetNow;
  TRegion FClip;  // Target's clip cut to the part, in surface coordinates
  TRect FTouched;
};
