#include "platform/graphics/BmpEncoder.h"

namespace {

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

std::string EncodeBmp(const uint32_t* Pixels, int32_t Width, int32_t Height) {
  if (Width <= 0 || Height <= 0) return {};
  const uint32_t stride = (static_cast<uint32_t>(Width) * 3 + 3) & ~3u;
  const uint32_t imageSize = stride * static_cast<uint32_t>(Height);
  constexpr uint32_t kHeaders = 14 + 40;
  std::string s;
  s.reserve(kHeaders + imageSize);
  s += "BM";
  Put32(s, kHeaders + imageSize);
  Put32(s, 0);
  Put32(s, kHeaders);
  Put32(s, 40);
  Put32(s, static_cast<uint32_t>(Width));
  Put32(s, static_cast<uint32_t>(Height));
  Put16(s, 1);
  Put16(s, 24);
  Put32(s, 0);  // no compression
  Put32(s, imageSize);
  Put32(s, 3780);  // 96 pixels per inch
  Put32(s, 3780);
  Put32(s, 0);
  Put32(s, 0);
  for (int32_t y = Height - 1; y >= 0; --y) {
    const uint32_t* row = Pixels + static_cast<size_t>(y) * static_cast<size_t>(Width);
    for (int32_t x = 0; x < Width; ++x) {
      s += static_cast<char>(row[x] & 0xFF);
      s += static_cast<char>((row[x] >> 8) & 0xFF);
      s += static_cast<char>((row[x] >> 16) & 0xFF);
    }
    s.append(stride - static_cast<uint32_t>(Width) * 3, '\0');
  }
  return s;
}
