// TBitmap: an in-memory colour picture with its own canvas, loaded from Windows bitmap files.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelMemory.h"

class TBitmap {
 public:
  TBitmap();
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Takes Source's image and transparency settings; none empties the bitmap.
  void Assign(const TBitmap* Source);

  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Keeps the pixels that stay inside; new pixels are black.
  void SetWidth(int Value) { SetSize(Value, FHeight); }
  void SetHeight(int Value) { SetSize(FWidth, Value); }
  void SetSize(int NewWidth, int NewHeight);

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  TCanvas* Canvas();

  // Raises EFOpenError when the file cannot be read, EInvalidGraphic when it is not a bitmap and
  // EOutOfResources when its pixels would pass the pictures' memory budget; the picture is unchanged then.
  // Pixels from a file count against that budget until they are replaced.
  void LoadFromFile(const std::string& FileName);
  void LoadFromBytes(const std::string& Data);

  TSurface Surface() { return {FPixels.Data(), FWidth, FHeight, FWidth}; }
  const uint32_t* Bits() const { return FPixels.Data(); }
  // The share of the pictures' memory budget this bitmap holds, in bytes, its double-size picture and
  // resampled copy included.
  uint64_t BudgetBytes() const;

  // The same picture at exactly twice the width and height, drawn instead of this one where a device
  // pixel is smaller than half a logical one; null when there is none. Goes with Assign.
  const TBitmap* DoubleSize() const { return FDouble.get(); }
  // Raises EInvalidGraphic when Picture is not exactly twice this picture's size; null drops it.
  void SetDoubleSize(std::unique_ptr<TBitmap> Picture);

  // The picture resampled to Width x Height device pixels (see Resample): from the double-size picture
  // when there is one, with pixels equal to Key transparent when Keyed. Kept, within the pictures' budget,
  // until the picture changes or other device pixels are asked for.
  TSurface Scaled(int Width, int Height, bool Keyed, uint32_t Key);
  // The pixels were changed by other means than this class's own.
  void PixelsChanged();

  // Largest picture a bitmap may hold, in pixels; beyond it a size or a file is refused.
  static constexpr int64_t MaxPixels = kMaxBitmapPixels;

 private:
  void Load(TBmpInput& Input, const std::string& Name);

  TPixelCharge FCharge;  // released after the pixels it pays for
  TPixelBuffer FPixels;
  int FWidth = 0;
  int FHeight = 0;
  bool FTransparent = false;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
  std::unique_ptr<TBitmap> FDouble;
  struct TScaledCopy {
    int Width = 0;
    int Height = 0;
    bool Keyed = false;
    uint32_t Key = 0;
    TPixelCharge Charge;
    TPixelBuffer Pixels;
  };
  std::unique_ptr<TScaledCopy> FScaled;
};
