#include "platform/graphics/ScaledSurface.h"

#include <algorithm>

class TScaledSurface::TSurfaceCanvas final : public TCanvas {
 public:
  explicit TSurfaceCanvas(TScaledSurface& Owner) : FOwner(Owner) {}

 protected:
  bool GetTarget(TCanvasTarget& T) override {
    if (FOwner.FDevice.IsEmpty()) return false;
    T.Surface = FOwner.Surface();
    T.Origin = {0, 0};
    T.Clip = &FOwner.FClip;
    T.Scale = FOwner.FScale;
    return true;
  }

 private:
  TScaledSurface& FOwner;
};

TScaledSurface::TScaledSurface() = default;
TScaledSurface::~TScaledSurface() = default;

void TScaledSurface::SetSize(int Width, int Height, const TDeviceScale& Scale) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  FScale = Scale;
  FDevice = {0, 0, FScale.ToDevice(FWidth), FScale.ToDevice(FHeight)};
  FClip = TRegion(FDevice);
  FPixels.assign(static_cast<size_t>(FDevice.Width()) * static_cast<size_t>(FDevice.Height()), 0);
}

TCanvas* TScaledSurface::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TSurfaceCanvas>(*this);
  return FCanvas.get();
}
