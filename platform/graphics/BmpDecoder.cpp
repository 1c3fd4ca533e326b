#include "platform/graphics/BmpDecoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

// Every size and offset read from the file is checked in 64-bit arithmetic before it is used, so a
// hostile header can neither overflow a product nor make the decoder read outside Data.

namespace {

constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kCoreHeaderSize = 12;
constexpr uint64_t kInfoHeaderSize = 40;
constexpr uint64_t kV4HeaderSize = 108;
constexpr uint64_t kV5HeaderSize = 124;

enum : uint32_t {
  BI_RGB = 0,
  BI_RLE8 = 1,
  BI_RLE4 = 2,
  BI_BITFIELDS = 3,
  BI_JPEG = 4,
  BI_PNG = 5,
  BI_ALPHABITFIELDS = 6,
};

[[noreturn]] void Fail(const std::string& Reason) {
  throw EInvalidGraphic(Fill(Tr("Bitmap image is not valid: {}"), {Reason}));
}

[[noreturn]] void FailTruncated() { Fail(Tr("the file is truncated")); }

uint16_t Get16(const uint8_t* P) { return static_cast<uint16_t>(P[0] | (P[1] << 8)); }

uint32_t Get32(const uint8_t* P) {
  return static_cast<uint32_t>(P[0]) | (static_cast<uint32_t>(P[1]) << 8) | (static_cast<uint32_t>(P[2]) << 16) |
         (static_cast<uint32_t>(P[3]) << 24);
}

using TPalette = std::array<uint32_t, 256>;

// One colour channel of a bit-field pixel, scaled to 8 bits so that the largest value becomes 255.
class TChannel {
 public:
  TChannel() = default;
  explicit TChannel(uint32_t Mask) : FMask(Mask) {
    if (Mask == 0) return;
    FShift = std::countr_zero(Mask);
    FBits = std::popcount(Mask);
    if (FBits < 8) {
      const uint32_t top = (1u << FBits) - 1;
      for (uint32_t v = 0; v <= top; ++v) FScale[v] = static_cast<uint8_t>((v * 255 + top / 2) / top);
    }
  }

  uint32_t Get(uint32_t Pixel) const {
    const uint32_t v = (Pixel & FMask) >> FShift;
    if (FBits >= 8) return v >> (FBits - 8);
    return FScale[v];
  }

 private:
  uint32_t FMask = 0;
  int FShift = 0;
  int FBits = 0;
  std::array<uint8_t, 128> FScale{};
};

bool IsContiguous(uint32_t Mask) {
  if (Mask == 0) return true;
  const uint32_t run = Mask >> std::countr_zero(Mask);
  return (run & (run + 1)) == 0;  // wraps to 0 for a full 32-bit mask, which is contiguous too
}

struct THeader {
  uint64_t Size = 0;
  bool Core = false;  // OS/2 1.x: 16-bit sizes, 3-byte palette entries
  bool Os2 = false;   // OS/2 1.x or 2.x: compression codes 3 and 4 mean something else
  int64_t Width = 0;
  int64_t Height = 0;  // as stored: negative means top-down
  uint32_t BitCount = 0;
  uint32_t Compression = BI_RGB;
  uint32_t ClrUsed = 0;
  std::array<uint32_t, 4> Masks{};  // red, green, blue, alpha when the header holds them
};

THeader ReadHeader(const uint8_t* Data, uint64_t Size) {
  if (Size < kFileHeaderSize + 4) FailTruncated();
  THeader h;
  h.Size = Get32(Data + kFileHeaderSize);
  // 16..64 is the OS/2 2.x range, whose header may stop after any field; 40, 52 and 56 in it are
  // the Windows headers with and without the colour masks.
  const bool os2Range = h.Size >= 16 && h.Size <= 64;
  if (h.Size != kCoreHeaderSize && !os2Range && h.Size != kV4HeaderSize && h.Size != kV5HeaderSize)
    Fail(Fill(Tr("unsupported header size {}"), {IntToStr(h.Size)}));
  if (Size - kFileHeaderSize < h.Size) FailTruncated();

  // Fields the header is too short to hold read as zero. The plane count is never checked: some
  // writers leave it 0, and it says nothing about how the pixels are laid out.
  std::array<uint8_t, kV5HeaderSize> raw{};
  std::copy_n(Data + kFileHeaderSize, h.Size, raw.begin());
  const uint8_t* p = raw.data();
  if (h.Size == kCoreHeaderSize) {
    h.Core = h.Os2 = true;
    h.Width = Get16(p + 4);
    h.Height = Get16(p + 6);
    h.BitCount = Get16(p + 10);
    return h;
  }
  h.Os2 = os2Range && h.Size != 40 && h.Size != 52 && h.Size != 56;
  h.Width = static_cast<int32_t>(Get32(p + 4));
  h.Height = static_cast<int32_t>(Get32(p + 8));
  h.BitCount = Get16(p + 14);
  h.Compression = Get32(p + 16);
  h.ClrUsed = Get32(p + 32);
  if (!h.Os2)
    for (int i = 0; i < 4; ++i) h.Masks[static_cast<size_t>(i)] = Get32(p + 40 + 4 * i);
  return h;
}

std::string SizeText(int64_t Width, int64_t Height) {
  // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "(" + std::string.
  std::string text = "(";
  text += IntToStr(Width);
  text += " x ";
  text += IntToStr(Height);
  text += " pixels)";
  return text;
}

void CheckBitCount(const THeader& H) {
  const uint32_t bpp = H.BitCount;
  switch (H.Compression) {
    case BI_RGB:
      if (bpp == 1 || bpp == 2 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) return;
      Fail(Fill(Tr("unsupported bit depth {}"), {IntToStr(bpp)}));
    case BI_RLE8:
      if (bpp == 8) return;
      Fail(Fill(Tr("RLE8 compression needs 8 bits per pixel, not {}"), {IntToStr(bpp)}));
    case BI_RLE4:
      if (bpp == 4) return;
      Fail(Fill(Tr("RLE4 compression needs 4 bits per pixel, not {}"), {IntToStr(bpp)}));
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
      if (bpp == 16 || bpp == 32) return;
      Fail(Fill(Tr("colour masks need 16 or 32 bits per pixel, not {}"), {IntToStr(bpp)}));
    default:
      Fail(Fill(Tr("unsupported compression {}"), {IntToStr(H.Compression)}));
  }
}

// One band of rows of an uncompressed picture: Count rows from file row First on, at Src.
struct TBand {
  const uint8_t* Src;
  uint64_t RowBytes;
  uint32_t First;
  uint32_t Count;
};

uint32_t* DestRow(uint32_t* Out, uint32_t Width, uint32_t Height, uint32_t FileRow, bool TopDown) {
  return Out + static_cast<size_t>(TopDown ? FileRow : Height - 1 - FileRow) * Width;
}

void DecodePacked(const TBand& B, uint32_t Bpp, const TPalette& Palette, uint32_t* Out, uint32_t Width,
                  uint32_t Height, bool TopDown) {
  const uint32_t valueMask = (1u << Bpp) - 1;
  for (uint32_t r = 0; r < B.Count; ++r) {
    const uint8_t* row = B.Src + r * B.RowBytes;
    uint32_t* dst = DestRow(Out, Width, Height, B.First + r, TopDown);
    if (Bpp == 8) {
      for (uint32_t x = 0; x < Width; ++x) dst[x] = Palette[row[x]];
      continue;
    }
    for (uint32_t x = 0; x < Width; ++x) {
      const uint64_t bit = uint64_t{x} * Bpp;
      const uint32_t shift = 8 - Bpp - static_cast<uint32_t>(bit & 7);
      dst[x] = Palette[(row[bit >> 3] >> shift) & valueMask];
    }
  }
}

void DecodeDirect(const TBand& B, uint32_t Bpp, const std::array<TChannel, 3>& Channels, uint32_t* Out,
                  uint32_t Width, uint32_t Height, bool TopDown) {
  for (uint32_t r = 0; r < B.Count; ++r) {
    const uint8_t* row = B.Src + r * B.RowBytes;
    uint32_t* dst = DestRow(Out, Width, Height, B.First + r, TopDown);
    if (Bpp == 24) {
      for (uint32_t x = 0; x < Width; ++x) {
        const uint8_t* px = row + size_t{x} * 3;
        dst[x] = (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
      }
      continue;
    }
    for (uint32_t x = 0; x < Width; ++x) {
      const uint32_t v = Bpp == 16 ? Get16(row + size_t{x} * 2) : Get32(row + size_t{x} * 4);
      dst[x] = (Channels[0].Get(v) << 16) | (Channels[1].Get(v) << 8) | Channels[2].Get(v);
    }
  }
}

// Walks an RLE8 or RLE4 stream of a bottom-up picture. With Out null it only proves that the stream
// holds enough data, so that a truncated file is refused before the picture is allocated. Pixels the
// stream skips or never reaches are left as they are (zero); runs past the right edge are clipped. The
// work follows the stream, never the picture's size.
void WalkRle(const uint8_t* Src, uint64_t Size, bool Rle4, uint32_t Width, uint32_t Height, const TPalette& Palette,
             uint32_t* Out) {
  uint64_t pos = 0;
  uint32_t x = 0;
  uint32_t y = 0;  // counted from the bottom row
  auto put = [&](uint32_t Index) {
    if (Out && x < Width) Out[static_cast<size_t>(Height - 1 - y) * Width + x] = Palette[Index];
    if (x < Width) ++x;
  };
  // A stream that has filled the last row needs no end-of-line or end-of-bitmap mark; one that stops
  // anywhere before is cut short.
  while (y < Height) {
    if (Size - pos < 2) {
      if (y == Height - 1 && x == Width) return;
      FailTruncated();
    }
    const uint32_t count = Src[pos];
    const uint32_t value = Src[pos + 1];
    pos += 2;
    if (count > 0) {
      for (uint32_t i = 0; i < count && x < Width; ++i) put(Rle4 ? ((i & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    switch (value) {
      case 0:
        x = 0;
        ++y;
        break;
      case 1:
        return;
      case 2: {
        if (Size - pos < 2) FailTruncated();
        x = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{x} + Src[pos], Width));
        y = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{y} + Src[pos + 1], Height));
        pos += 2;
        break;
      }
      default: {
        const uint64_t bytes = Rle4 ? (value + 1) / 2 : value;
        if (Size - pos < bytes) FailTruncated();
        for (uint32_t i = 0; i < value && x < Width; ++i) {
          const uint8_t b = Src[pos + (Rle4 ? i / 2 : i)];
          put(Rle4 ? ((i & 1) ? b & 15 : b >> 4) : b);
        }
        // Absolute runs are padded to a 16-bit boundary; a missing pad byte at the very end is harmless.
        pos = std::min(pos + bytes + (bytes & 1), Size);
        break;
      }
    }
  }
}

// Every header byte the decoder may look at lies in the file's first bytes: the file header, the largest
// info header, the colour masks behind a 40-byte one and a full palette.
constexpr uint64_t kHeaderBlock = kFileHeaderSize + kV5HeaderSize + 16 + 256 * 4;

// Rows of uncompressed data read at a time from a file: small enough to stay in the cache.
constexpr uint64_t kBandBytes = uint64_t{512} << 10;

}  // namespace

TBmpDecoder::TBmpDecoder(TBmpInput& Input) : FInput(Input) {
  const uint64_t size = Input.Size();
  if (size == 0) Fail(Tr("the file is empty"));
  std::array<uint8_t, kHeaderBlock> block{};
  const uint64_t blockSize = std::min(size, kHeaderBlock);
  std::copy_n(Input.Read(0, blockSize), blockSize, block.begin());
  const uint8_t* Data = block.data();
  if (size < 2 || Data[0] != 'B' || Data[1] != 'M') Fail(Tr("not a bitmap file"));
  const THeader h = ReadHeader(Data, size);
  const uint32_t bpp = h.BitCount;

  // A bottom-up picture has a positive height; INT32_MIN has no positive counterpart and is refused.
  const bool topDown = h.Height < 0;
  const int64_t height = topDown ? -h.Height : h.Height;
  if (h.Width <= 0 || height <= 0 || height > INT32_MAX)
    Fail(Fill(Tr("the picture size is not valid {}"), {SizeText(h.Width, h.Height)}));
  if (h.Width * height > kMaxBitmapPixels) Fail(Fill(Tr("the picture is too large {}"), {SizeText(h.Width, height)}));

  if (h.Os2 && (h.Compression == 3 || h.Compression == 4))
    Fail(Fill(Tr("unsupported compression {}"), {IntToStr(h.Compression) + (h.Compression == 3 ? " (Huffman 1D)" : " (RLE24)")}));
  if (h.Compression == BI_JPEG) Fail(Tr("JPEG-compressed bitmaps are not supported"));
  if (h.Compression == BI_PNG) Fail(Tr("PNG-compressed bitmaps are not supported"));
  CheckBitCount(h);
  const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
  if (rle && topDown) Fail(Tr("a compressed bitmap cannot be top-down"));

  // The 40-byte header keeps its masks right behind it; the longer ones hold them inside.
  const bool bitFields = h.Compression == BI_BITFIELDS || h.Compression == BI_ALPHABITFIELDS;
  uint64_t paletteStart = kFileHeaderSize + h.Size;
  std::array<uint32_t, 4> masks = h.Masks;
  if (bitFields && h.Size == kInfoHeaderSize) {
    const uint64_t maskBytes = h.Compression == BI_ALPHABITFIELDS ? 16 : 12;
    if (size - paletteStart < maskBytes) FailTruncated();
    for (uint64_t i = 0; i < maskBytes / 4; ++i) masks[i] = Get32(Data + paletteStart + 4 * i);
    paletteStart += maskBytes;
  }

  // Palette entries the header promises; pictures above 8 bits may still carry an optional palette.
  const uint64_t entrySize = h.Core ? 3 : 4;
  const uint64_t indexed = bpp <= 8 ? uint64_t{1} << bpp : 0;
  const uint64_t declared = (h.Core || h.ClrUsed == 0) ? indexed : h.ClrUsed;
  const uint64_t afterPalette = paletteStart + declared * entrySize;

  // Pixel data starts where the file header says, unless that is unset or points back into the
  // headers: then it follows the palette. An offset past the end means the file was cut short.
  const uint64_t offBits = Get32(Data + 10);
  const uint64_t pixelStart = offBits >= paletteStart ? offBits : afterPalette;

  // A palette cut short by the pixel data or the end of the file leaves the missing colours black.
  if (indexed > 0) {
    const uint64_t limit = std::min(pixelStart, size);
    const uint64_t present = std::min({declared, indexed, (limit - paletteStart) / entrySize});
    for (uint64_t i = 0; i < present; ++i) {
      const uint8_t* e = Data + paletteStart + i * entrySize;
      FPalette[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
    }
  }

  FWidth = static_cast<int32_t>(h.Width);
  FHeight = static_cast<int32_t>(height);
  FBpp = bpp;
  FTopDown = topDown;
  FRle = rle;
  FRle4 = h.Compression == BI_RLE4;
  FIndexed = indexed > 0;
  FPixelStart = pixelStart;
  if (pixelStart > size) FailTruncated();

  if (rle) {
    WalkRle(Input.Read(pixelStart, size - pixelStart), size - pixelStart, FRle4, static_cast<uint32_t>(FWidth),
            static_cast<uint32_t>(FHeight), FPalette, nullptr);
    return;
  }

  // Rows are padded to 32 bits; only the padding of the last row may be missing.
  const uint64_t rowBits = static_cast<uint64_t>(h.Width) * bpp;
  FRowBytes = (rowBits + 31) / 32 * 4;
  FLastRowBytes = (rowBits + 7) / 8;
  const uint64_t needed = FRowBytes * static_cast<uint64_t>(height - 1) + FLastRowBytes;
  if (size - pixelStart < needed) FailTruncated();

  if (bpp == 16 || bpp == 32) {
    if (!bitFields) {
      masks = bpp == 16 ? std::array<uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0}
                        : std::array<uint32_t, 4>{0x00FF0000, 0x0000FF00, 0x000000FF, 0};
    }
    const uint64_t allowed = (uint64_t{1} << bpp) - 1;
    for (size_t i = 0; i < 3; ++i) {
      if (!IsContiguous(masks[i]) || masks[i] > allowed) Fail(Tr("the colour masks are not valid"));
      FMasks[i] = masks[i];
    }
  }
}

void TBmpDecoder::Decode(uint32_t* Pixels) {
  const auto width = static_cast<uint32_t>(FWidth);
  const auto height = static_cast<uint32_t>(FHeight);
  if (FRle) {
    const uint64_t size = FInput.Size() - FPixelStart;
    WalkRle(FInput.Read(FPixelStart, size), size, FRle4, width, height, FPalette, Pixels);
    return;
  }
  const std::array<TChannel, 3> channels{TChannel(FMasks[0]), TChannel(FMasks[1]), TChannel(FMasks[2])};
  const auto rowsPerBand = static_cast<uint32_t>(std::clamp<uint64_t>(kBandBytes / FRowBytes, 1, height));
  for (uint32_t first = 0; first < height; first += rowsPerBand) {
    const uint32_t count = std::min(rowsPerBand, height - first);
    const uint64_t offset = FPixelStart + uint64_t{first} * FRowBytes;
    const TBand band{FInput.Read(offset, uint64_t{count - 1} * FRowBytes + FLastRowBytes), FRowBytes, first, count};
    if (FIndexed)
      DecodePacked(band, FBpp, FPalette, Pixels, width, height, FTopDown);
    else
      DecodeDirect(band, FBpp, channels, Pixels, width, height, FTopDown);
  }
}

TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size) {
  if (Data == nullptr) Size = 0;
  TBmpMemoryInput input(Data, Size);
  TBmpDecoder decoder(input);
  TDecodedBitmap out;
  out.Width = decoder.Width();
  out.Height = decoder.Height();
  out.Pixels.assign(static_cast<size_t>(out.Width) * static_cast<size_t>(out.Height), 0);
  decoder.Decode(out.Pixels.data());
  return out;
}
