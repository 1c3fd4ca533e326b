// Decodes Windows bitmap files in every variant a user may have into 0x00RRGGBB pixels, top row first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Largest picture the decoder accepts, in pixels (64 Mi, 256 MiB of output); a bigger file is refused
// before anything is allocated.
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

// Where the decoder takes a file's bytes from: memory that holds all of it, or the file itself, read piece
// by piece. It asks for the headers first, then for the pixel data front to back.
class TBmpInput {
 public:
  virtual ~TBmpInput() = default;
  virtual uint64_t Size() const = 0;
  // Bytes [Offset, Offset + Length), which lie inside Size(); valid until the next call. Raises
  // EInvalidGraphic when they cannot be had after all (a file cut short while it is read).
  virtual const uint8_t* Read(uint64_t Offset, uint64_t Length) = 0;
};

class TBmpMemoryInput final : public TBmpInput {
 public:
  TBmpMemoryInput(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
  uint64_t Size() const override { return FSize; }
  const uint8_t* Read(uint64_t Offset, uint64_t) override { return FData + Offset; }

 private:
  const uint8_t* FData;
  size_t FSize;
};

// Reads a picture in two steps, so that the caller can refuse or allocate its pixels in between.
class TBmpDecoder {
 public:
  // Reads and checks the headers and that the file holds all the pixel data they promise; raises
  // EInvalidGraphic, with a message that says what is wrong, for anything it cannot read.
  explicit TBmpDecoder(TBmpInput& Input);

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // False for compressed pictures: their streams may leave pixels unset, which must then be zero.
  bool WritesEveryPixel() const { return !FRle; }

  // Writes Width() x Height() pixels, top row first; takes the input from where the constructor left it.
  void Decode(uint32_t* Pixels);

 private:
  TBmpInput& FInput;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  uint32_t FBpp = 0;
  bool FTopDown = false;
  bool FRle = false;
  bool FRle4 = false;
  bool FIndexed = false;
  uint64_t FPixelStart = 0;
  uint64_t FRowBytes = 0;
  uint64_t FLastRowBytes = 0;  // a last row may lack its padding
  std::array<uint32_t, 256> FPalette{};
  std::array<uint32_t, 3> FMasks{};
};

struct TDecodedBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

// The whole file in memory, decoded in one call.
TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size);
