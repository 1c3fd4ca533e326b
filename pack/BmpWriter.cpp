/*
 * Builds a 24-bit bitmap file in one string: the size check comes first, then the two headers,
 * then the pixel rows. Numbers go through the two Put helpers, so the byte order does not depend
 * on the machine.
 */
#include "pack/BmpWriter.h"

#include <cstdint>
#include <stdexcept>

namespace {

constexpr uint32_t kHeadersSize = 14 + 40;
constexpr uint32_t kPixelsPerMetre = 2835;  // 72 pixels per inch

// Low byte first, as the format requires: 24 becomes the bytes 18 00 in hex. Bits above the lowest
// 16 are dropped.
void Put16(std::string& Out, uint32_t V) {
  Out.push_back(static_cast<char>(V & 0xFF));
  Out.push_back(static_cast<char>((V >> 8) & 0xFF));
}

void Put32(std::string& Out, uint32_t V) {
  Put16(Out, V & 0xFFFF);
  Put16(Out, V >> 16);
}

}  // namespace

std::string EncodeBmp24(const TPackedPicture& Picture) {
  if (Picture.Width < 1 || Picture.Height < 1 || Picture.Width > 65535 || Picture.Height > 65535 ||
      Picture.Pixels.size() != static_cast<size_t>(Picture.Width) * static_cast<size_t>(Picture.Height)) {
    throw std::logic_error("picture of a size a bitmap cannot hold");
  }
  // Rounds the row's bytes up to a multiple of four: a width of 5 gives 15 bytes, (15 + 3) / 4 * 4
  // = 16.
  const uint32_t stride = (static_cast<uint32_t>(Picture.Width) * 3 + 3) / 4 * 4;
  const uint32_t imageSize = stride * static_cast<uint32_t>(Picture.Height);
  std::string out;
  out.reserve(kHeadersSize + imageSize);
  out += "BM";
  Put32(out, kHeadersSize + imageSize);
  Put32(out, 0);  // reserved
  Put32(out, kHeadersSize);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, static_cast<uint32_t>(Picture.Width));
  Put32(out, static_cast<uint32_t>(Picture.Height));  // positive: bottom row first
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, imageSize);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 0);  // colours used
  Put32(out, 0);  // colours important
  for (int y = Picture.Height - 1; y >= 0; --y) {
    const uint32_t* row = Picture.Pixels.data() + static_cast<size_t>(y) * Picture.Width;
    for (int x = 0; x < Picture.Width; ++x) {
      // Blue, green, red: the lowest byte of 0xRRGGBB goes first.
      out.push_back(static_cast<char>(row[x] & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 8) & 0xFF));
      out.push_back(static_cast<char>((row[x] >> 16) & 0xFF));
    }
    // Adds zero to three bytes, one for a width of 5.
    out.append(stride - static_cast<uint32_t>(Picture.Width) * 3, '\0');
  }
  return out;
}
