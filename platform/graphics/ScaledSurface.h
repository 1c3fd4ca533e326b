// The pixels of a window of the platform's own (a menu, a hint, a message box) at a device scale: a
// logical size, the device pixels behind it, and a canvas that draws on them in logical pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DeviceScale.h"

class TScaledSurface {
 public:
  TScaledSurface();
  ~TScaledSurface();
  TScaledSurface(const TScaledSurface&) = delete;
  TScaledSurface& operator=(const TScaledSurface&) = delete;

  // Logical size; the pixels are that times the scale, black until drawn.
  void SetSize(int Width, int Height, const TDeviceScale& Scale);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  const TDeviceScale& Scale() const { return FScale; }
  TCanvas* Canvas();
  // The device pixels, and all of them as a rectangle.
  TSurface Surface() { return {FPixels.data(), FDevice.Width(), FDevice.Height(), FDevice.Width()}; }
  TRect DeviceRect() const { return FDevice; }

 private:
  class TSurfaceCanvas;
  int FWidth = 0;
  int FHeight = 0;
  TDeviceScale FScale;
  TRect FDevice;
  TRegion FClip;
  std::vector<uint32_t> FPixels;
  std::unique_ptr<TCanvas> FCanvas;
};
