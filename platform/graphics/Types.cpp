#include "platform/graphics/Types.h"

#include <iterator>

namespace {
// The classic light desktop palette, indexed like the window system's colour indices.
constexpr TColor kSystemColors[] = {
    0xC8D0D4,  // 0 scroll bar
    0xA56E3A,  // 1 background
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xF0F0F0,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xB4B4B4,  // 10 active border
    0xFCF7F4,  // 11 inactive border
    0xABABAB,  // 12 app workspace
    0xD77800,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xF0F0F0,  // 15 button face
    0xA0A0A0,  // 16 button shadow
    0x6D6D6D,  // 17 gray text
    0x000000,  // 18 button text
    0x000000,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x696969,  // 21 3D dark shadow
    0xE3E3E3,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
};
}  // namespace

TColor ColorToRGB(TColor Color) {
  if ((static_cast<uint32_t>(Color) & 0xFF000000u) == 0xFF000000u) {
    const uint32_t index = static_cast<uint32_t>(Color) & 0xFFu;
    return index < std::size(kSystemColors) ? kSystemColors[index] : clBlack;
  }
  return Color & 0xFFFFFF;
}
