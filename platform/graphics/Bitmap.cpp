#include "platform/graphics/Bitmap.h"

#include <algorithm>

#include "platform/graphics/BmpDecoder.h"
#include "platform/system/SysUtils.h"

namespace {

// Draws straight into its bitmap's pixels; the whole bitmap is the clip.
class TBitmapCanvas final : public TCanvas {
 public:
  explicit TBitmapCanvas(TBitmap& Owner) : FOwner(Owner) {}

 protected:
  bool GetTarget(TCanvasTarget& T) override {
    T.Surface = FOwner.Surface();
    if (FClip.BoundsRect() != T.Surface.BoundsRect()) FClip = TRegion(T.Surface.BoundsRect());
    T.Origin = {0, 0};
    T.Clip = &FClip;
    return !FOwner.Empty();
  }

 private:
  TBitmap& FOwner;
  TRegion FClip;
};

// Files past this size cannot hold a picture we would accept.
constexpr int64_t kMaxFileBytes = TBitmap::MaxPixels * 4 + (int64_t{1} << 20);

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
  return FCanvas.get();
}

void TBitmap::Assign(const TBitmap* Source) {
  if (Source == this) return;
  if (Source == nullptr) {
    FPixels.clear();
    FWidth = FHeight = 0;
    return;
  }
  FPixels = Source->FPixels;
  FWidth = Source->FWidth;
  FHeight = Source->FHeight;
  FTransparent = Source->FTransparent;
  FTransparentColor = Source->FTransparentColor;
}

void TBitmap::SetSize(int NewWidth, int NewHeight) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  if (NewWidth == FWidth && NewHeight == FHeight) return;
  if (static_cast<int64_t>(NewWidth) * NewHeight > MaxPixels)
    throw EOutOfResources("Not enough memory for a bitmap of " + IntToStr(NewWidth) + " x " + IntToStr(NewHeight) +
                          " pixels.");
  std::vector<uint32_t> pixels(static_cast<size_t>(NewWidth) * static_cast<size_t>(NewHeight), 0);
  const int keepW = std::min(FWidth, NewWidth), keepH = std::min(FHeight, NewHeight);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(FPixels.begin() + static_cast<ptrdiff_t>(y) * FWidth, keepW,
                pixels.begin() + static_cast<ptrdiff_t>(y) * NewWidth);
  FPixels.swap(pixels);
  FWidth = NewWidth;
  FHeight = NewHeight;
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  std::string data = ReadFileBytes(FileName, kMaxFileBytes);
  try {
    LoadFromBytes(data);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(e.Message() + " (" + FileName + ")");
  }
}

void TBitmap::LoadFromBytes(const std::string& Data) {
  TDecodedBitmap d = DecodeBmp(reinterpret_cast<const uint8_t*>(Data.data()), Data.size());
  FPixels = std::move(d.Pixels);
  FWidth = d.Width;
  FHeight = d.Height;
}
