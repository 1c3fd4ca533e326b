// TOffscreenCanvas: pixels of its own for one rectangle of a larger picture, to draw that part of the
// picture and copy it elsewhere in one step. Drawing calls take the larger picture's coordinates and
// keep only the rectangle's pixels.
#pragma once

#include <memory>

#include "platform/graphics/Canvas.h"

class TOffscreenCanvas final : public TCanvas {
 public:
  // Raises EOutOfResources past TBitmap::MaxPixels. The pixels start undefined, so that nothing is spent
  // on memory the caller is about to cover: draw every one before copying them.
  explicit TOffscreenCanvas(const TRect& Part);
  ~TOffscreenCanvas() override;

  const TRect& Part() const { return FPart; }

 protected:
  bool GetTarget(TCanvasTarget& T) override;

 private:
  TRect FPart;
  std::unique_ptr<uint32_t[]> FPixels;
  TRegion FClip;
};
