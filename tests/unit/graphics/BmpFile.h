// Bitmap files put together field by field for the tests of the decoder and of loading pictures.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace bmptest {

using TBytes = std::vector<uint8_t>;
using TPixels = std::vector<uint32_t>;

enum : uint32_t { BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiJpeg = 4, BiPng = 5, BiAlphaBitfields = 6 };

// Where the fields of a file with a Windows info header lie.
constexpr size_t kOffBitsAt = 10;
constexpr size_t kHeaderSizeAt = 14;
constexpr size_t kWidthAt = 18;
constexpr size_t kHeightAt = 22;
constexpr size_t kBitCountAt = 28;
constexpr size_t kCompressionAt = 30;

inline void Put16(TBytes& Bytes, size_t At, uint32_t Value) {
  Bytes[At] = static_cast<uint8_t>(Value);
  Bytes[At + 1] = static_cast<uint8_t>(Value >> 8);
}

inline void Put32(TBytes& Bytes, size_t At, uint32_t Value) {
  for (size_t i = 0; i < 4; ++i) Bytes[At + i] = static_cast<uint8_t>(Value >> (8 * i));
}

// A bitmap file put together field by field, so that each test states only what it is about.
struct TBmpFile {
  uint32_t HeaderSize = 40;
  int32_t Width = 1;
  int32_t Height = 1;
  uint16_t Planes = 1;
  uint16_t BitCount = 24;
  uint32_t Compression = BiRgb;
  uint32_t SizeImage = 0;
  uint32_t ClrUsed = 0;
  TPixels Masks{};    // inside a header of 52 bytes or more, else right behind it
  TPixels Palette{};  // 0x00RRGGBB; 3 bytes an entry behind the 12-byte header, else 4
  TBytes Gap{};       // bytes between the palette and the pixels
  TBytes Pixels{};    // as stored
  std::optional<uint32_t> OffBits{};  // default: where the pixels really start

  TBytes Bytes() const {
    TBytes header(HeaderSize, 0);
    auto put16 = [&](size_t At, uint32_t V) {
      if (At + 2 <= header.size()) Put16(header, At, V);
    };
    auto put32 = [&](size_t At, uint32_t V) {
      if (At + 4 <= header.size()) Put32(header, At, V);
    };
    put32(0, HeaderSize);
    if (HeaderSize == 12) {
      put16(4, static_cast<uint32_t>(Width));
      put16(6, static_cast<uint32_t>(Height));
      put16(8, Planes);
      put16(10, BitCount);
    } else {
      put32(4, static_cast<uint32_t>(Width));
      put32(8, static_cast<uint32_t>(Height));
      put16(12, Planes);
      put16(14, BitCount);
      put32(16, Compression);
      put32(20, SizeImage);
      put32(24, 2835);
      put32(28, 2835);
      put32(32, ClrUsed);
    }
    TBytes afterHeader;
    for (size_t i = 0; i < Masks.size(); ++i) {
      if (HeaderSize >= 52) {
        put32(40 + 4 * i, Masks[i]);
      } else {
        afterHeader.resize(afterHeader.size() + 4);
        Put32(afterHeader, afterHeader.size() - 4, Masks[i]);
      }
    }
    for (uint32_t c : Palette) {
      afterHeader.push_back(static_cast<uint8_t>(c));
      afterHeader.push_back(static_cast<uint8_t>(c >> 8));
      afterHeader.push_back(static_cast<uint8_t>(c >> 16));
      if (HeaderSize != 12) afterHeader.push_back(0);
    }
    afterHeader.insert(afterHeader.end(), Gap.begin(), Gap.end());

    TBytes file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    // Appended a byte at a time: GCC 12 at -O3 takes a range insert into this short vector for a write
    // out of its bounds, and warns.
    std::copy(header.begin(), header.end(), std::back_inserter(file));
    std::copy(afterHeader.begin(), afterHeader.end(), std::back_inserter(file));
    Put32(file, kOffBitsAt, OffBits.value_or(static_cast<uint32_t>(file.size())));
    std::copy(Pixels.begin(), Pixels.end(), std::back_inserter(file));
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
  }
};

}  // namespace bmptest
