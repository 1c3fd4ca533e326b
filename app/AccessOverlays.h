// What the board draws over its pictures for children who press by switch or by resting the pointer:
// the scanning highlight around a picture and the ring that fills while the pointer rests. Both are
// overlays: they hide only what they draw, and the pointer goes through them to the pictures.
#pragma once

#include "platform/ui/core/Controls.h"

// A frame around a picture: black outside, yellow in the middle, black inside, kWidth logical pixels in
// all. It lies outside the picture, so nothing of the picture is hidden, except at the window's edges,
// where it moves inward to stay seen. Thicker than any focus rectangle and of other colours.
class TScanFrame : public TCustomControl {
 public:
  static constexpr int kWidth = 10;
  static constexpr int kOuter = 3;  // black, then yellow, then kInner black
  static constexpr int kInner = 2;

  explicit TScanFrame(TWinControl& Parent);
  // Around Picture (the parent's coordinates), or hidden for null.
  void Around(const TControl* Picture);

  bool Overlay() const override { return true; }
  TRegion Shape() const override;
  void Paint() override;
};

// A ring that fills clockwise from the top as the pointer rests: the dwell's countdown. Its middle is
// open, so the picture shows through.
class TDwellRing : public TCustomControl {
 public:
  static constexpr int kSize = 64;   // logical pixels across
  static constexpr int kBand = 12;   // the ring's width

  explicit TDwellRing(TWinControl& Parent);
  // Centred at P (the parent's coordinates), kept inside Within; Progress from 0 to 1.
  void Show(TPoint P, const TRect& Within, double Progress);
  double Progress() const { return FProgress; }

  bool Overlay() const override { return true; }
  TRegion Shape() const override;
  void Paint() override;

 private:
  double FProgress = 0;
};
