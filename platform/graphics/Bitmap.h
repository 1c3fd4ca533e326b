// TBitmap: an in-memory colour picture with its own canvas, loaded from Windows bitmap files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/Canvas.h"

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

  // Raises EFOpenError when the file cannot be read and EInvalidGraphic when it is not a bitmap;
  // the picture is unchanged then.
  void LoadFromFile(const std::string& FileName);
  void LoadFromBytes(const std::string& Data);

  TSurface Surface() { return {FPixels.data(), FWidth, FHeight, FWidth}; }
  const std::vector<uint32_t>& Bits() const { return FPixels; }

  // Largest picture a bitmap may hold, in pixels; beyond it a size or a file is refused.
  static constexpr int64_t MaxPixels = kMaxBitmapPixels;

 private:
  std::vector<uint32_t> FPixels;
  int FWidth = 0;
  int FHeight = 0;
  bool FTransparent = false;
  TColor FTransparentColor = clDefault;
  std::unique_ptr<TCanvas> FCanvas;
};
