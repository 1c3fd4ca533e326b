// Decodes Windows bitmap files in every variant a user may have into 0x00RRGGBB pixels, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest picture the decoder accepts, in pixels (64 Mi, 256 MiB of output); a bigger file is refused
// before anything is allocated.
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;

struct TDecodedBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

// Raises EInvalidGraphic, with a message that says what is wrong, for anything it cannot read.
TDecodedBitmap DecodeBmp(const uint8_t* Data, size_t Size);
