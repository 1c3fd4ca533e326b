#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/Resample.h"
#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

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
  void Touched(const TRect&) override { FOwner.PixelsChanged(); }

 private:
  TBitmap& FOwner;
  TRegion FClip;
};

// Files past this size cannot hold a picture we would accept.
constexpr int64_t kMaxFileBytes = TBitmap::MaxPixels * 4 + (int64_t{1} << 20);

// A picture file read in the pieces the decoder asks for, each once, into one buffer that is reused: the
// file is never held whole beside its pixels.
class TBmpFileInput final : public TBmpInput {
 public:
  explicit TBmpFileInput(const std::string& FileName) : FFile(FileName, kMaxFileBytes) {}
  uint64_t Size() const override { return FFile.Size(); }

  const uint8_t* Read(uint64_t Offset, uint64_t Length) override {
    if (Offset >= FStart && Offset - FStart + Length <= FLength) return FBuffer.get() + (Offset - FStart);
    if (Length > FCapacity) {
      FBuffer.reset(new uint8_t[Length]);  // no zero-fill: every byte used is read into it first
      FCapacity = Length;
    }
    FStart = Offset;
    FLength = FFile.ReadAt(Offset, FBuffer.get(), Length);
    if (FLength < Length) throw EInvalidGraphic(Fill(Tr("Bitmap image is not valid: {}"), {Tr("the file is truncated")}));
    return FBuffer.get();
  }

 private:
  TFileReader FFile;
  std::unique_ptr<uint8_t[]> FBuffer;
  uint64_t FCapacity = 0;
  uint64_t FStart = 0;
  uint64_t FLength = 0;
};

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) FCanvas = std::make_unique<TBitmapCanvas>(*this);
  return FCanvas.get();
}

void TBitmap::Assign(const TBitmap* Source) {
  if (Source == this) return;
  PixelsChanged();
  if (Source == nullptr) {
    FPixels = TPixelBuffer();
    FCharge = TPixelCharge();
    FWidth = FHeight = 0;
    FDouble.reset();
    return;
  }
  std::unique_ptr<TBitmap> twice;
  if (Source->FDouble) {
    twice = std::make_unique<TBitmap>();
    twice->Assign(Source->FDouble.get());
  }
  // A copy of a picture from a file is a picture too, and counts against the budget as well.
  TPixelCharge charge;
  if (Source->FCharge.Bytes() != 0)
    charge = TPixelCharge::Take(Source->FCharge.Bytes(), "of " + IntToStr(Source->FWidth) + " x " +
                                                             IntToStr(Source->FHeight) + " pixels");
  TPixelBuffer pixels(Source->FPixels.Size(), TPixelBuffer::pfWrittenNext);
  if (pixels.Size() != 0) std::memcpy(pixels.Data(), Source->FPixels.Data(), pixels.Size() * 4);
  FPixels = std::move(pixels);
  FCharge = std::move(charge);
  FWidth = Source->FWidth;
  FHeight = Source->FHeight;
  FTransparent = Source->FTransparent;
  FTransparentColor = Source->FTransparentColor;
  FDouble = std::move(twice);
}

uint64_t TBitmap::BudgetBytes() const {
  return FCharge.Bytes() + (FDouble ? FDouble->BudgetBytes() : 0) + (FScaled ? FScaled->Charge.Bytes() : 0);
}

void TBitmap::SetDoubleSize(std::unique_ptr<TBitmap> Picture) {
  if (Picture && (int64_t{Picture->FWidth} != 2 * int64_t{FWidth} || int64_t{Picture->FHeight} != 2 * int64_t{FHeight}))
    throw EInvalidGraphic(Fill(Tr("The double-size picture is {} x {} pixels, not twice {} x {}"),
                               {IntToStr(Picture->FWidth), IntToStr(Picture->FHeight), IntToStr(FWidth),
                                IntToStr(FHeight)}));
  PixelsChanged();
  FDouble = std::move(Picture);
}

void TBitmap::PixelsChanged() { FScaled.reset(); }

TSurface TBitmap::Scaled(int Width, int Height, bool Keyed, uint32_t Key) {
  Width = std::max(Width, 0);
  Height = std::max(Height, 0);
  if (FScaled && FScaled->Width == Width && FScaled->Height == Height && FScaled->Keyed == Keyed &&
      (!Keyed || FScaled->Key == Key))
    return {FScaled->Pixels.Data(), Width, Height, Width};
  FScaled.reset();
  if (static_cast<int64_t>(Width) * Height > MaxPixels)
    throw EOutOfResources(
        Fill(Tr("Not enough memory to scale a picture to {} x {} pixels."), {IntToStr(Width), IntToStr(Height)}));
  auto copy = std::make_unique<TScaledCopy>();
  const size_t count = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // A copy for a picture from a file counts as that picture does.
  if (FCharge.Bytes() != 0)
    copy->Charge = TPixelCharge::Take(uint64_t{count} * 4, "of " + IntToStr(FWidth) + " x " + IntToStr(FHeight) +
                                                            " pixels at " + IntToStr(Width) + " x " + IntToStr(Height));
  copy->Pixels = TPixelBuffer(count, TPixelBuffer::pfWrittenNext);
  copy->Width = Width;
  copy->Height = Height;
  copy->Keyed = Keyed;
  copy->Key = Key;
  // The double-size picture has the detail the enlargement needs; it keys out the same colour.
  const bool twice = FDouble && (Width >= FWidth * 3 / 2 || Height >= FHeight * 3 / 2);
  TBitmap& from = twice ? *FDouble : *this;
  Resample(from.Surface(), {copy->Pixels.Data(), Width, Height, Width}, Keyed, Key);
  FScaled = std::move(copy);
  return {FScaled->Pixels.Data(), Width, Height, Width};
}

void TBitmap::SetSize(int NewWidth, int NewHeight) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  if (NewWidth == FWidth && NewHeight == FHeight) return;
  if (static_cast<int64_t>(NewWidth) * NewHeight > MaxPixels)
    throw EOutOfResources(
        Fill(Tr("Not enough memory for a bitmap of {} x {} pixels."), {IntToStr(NewWidth), IntToStr(NewHeight)}));
  TPixelBuffer pixels(static_cast<size_t>(NewWidth) * static_cast<size_t>(NewHeight), TPixelBuffer::pfZeroed);
  const int keepW = std::min(FWidth, NewWidth), keepH = std::min(FHeight, NewHeight);
  for (int y = 0; y < keepH; ++y)
    std::copy_n(FPixels.Data() + static_cast<ptrdiff_t>(y) * FWidth, keepW,
                pixels.Data() + static_cast<ptrdiff_t>(y) * NewWidth);
  PixelsChanged();
  FDouble.reset();
  FPixels = std::move(pixels);
  // Pixels drawn by the program, not read from a file: outside the pictures' budget.
  FCharge = TPixelCharge();
  FWidth = NewWidth;
  FHeight = NewHeight;
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  TBmpFileInput input(FileName);
  try {
    Load(input, "\"" + FileName + "\"");
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(e.Message() + " (" + FileName + ")");
  }
}

void TBitmap::LoadFromBytes(const std::string& Data) {
  TBmpMemoryInput input(reinterpret_cast<const uint8_t*>(Data.data()), Data.size());
  Load(input, "in memory");
}

// The budget is taken and the pixels allocated only once the decoder has found the whole file readable;
// the pixels are then written in place, with nothing copied after.
void TBitmap::Load(TBmpInput& Input, const std::string& Name) {
  TBmpDecoder decoder(Input);
  const size_t count = static_cast<size_t>(decoder.Width()) * static_cast<size_t>(decoder.Height());
  TPixelCharge charge = TPixelCharge::Take(uint64_t{count} * 4, Name);
  TPixelBuffer pixels;
  try {
    pixels = TPixelBuffer(count, decoder.WritesEveryPixel() ? TPixelBuffer::pfWrittenNext : TPixelBuffer::pfZeroed);
  } catch (const EOutOfResources&) {
    // Within the budget, yet the system gives no more (a limit on the address space): say which picture.
    throw EOutOfResources(Fill(Tr("Not enough memory for the picture {}: its {} x {} pixels cannot be had."),
                               {Name, IntToStr(decoder.Width()), IntToStr(decoder.Height())}));
  }
  decoder.Decode(pixels.Data());
  PixelsChanged();
  FDouble.reset();
  FPixels = std::move(pixels);
  FCharge = std::move(charge);
  FWidth = decoder.Width();
  FHeight = decoder.Height();
}
