#include "tools/icons/IconPng.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/system/SysUtils.h"

void WriteIconPng(const TIconImage& Image, const std::string& FileName) {
  if (Image.Size <= 0 || Image.Pixels.size() != static_cast<size_t>(Image.Size) * static_cast<size_t>(Image.Size))
    throw Exception("No icon image to write to " + FileName);
  // libpng's simplified interface takes straight RGBA bytes, as the icon holds them.
  std::vector<uint8_t> rgba;
  rgba.reserve(Image.Pixels.size() * 4);
  for (uint32_t p : Image.Pixels) {
    rgba.push_back(static_cast<uint8_t>(p >> 16));
    rgba.push_back(static_cast<uint8_t>(p >> 8));
    rgba.push_back(static_cast<uint8_t>(p));
    rgba.push_back(static_cast<uint8_t>(p >> 24));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(Image.Size);
  png.height = static_cast<png_uint_32>(Image.Size);
  png.format = PNG_FORMAT_RGBA;
  const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(FileName.c_str(), "wb"), std::fclose);
  if (!file) throw Exception("Cannot write " + FileName + ": " + std::strerror(errno));
  if (!png_image_write_to_stdio(&png, file.get(), 0, rgba.data(), 0, nullptr)) {
    const std::string reason = png.message;
    png_image_free(&png);
    throw Exception("Cannot write " + FileName + ": " + reason);
  }
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw Exception("Cannot write " + FileName + ": " + std::strerror(errno));
}
