// The see-through colour of a picture: one that its figure does not use, so no hole opens inside it.
#pragma once

#include <cstdint>
#include <span>

// The colours tried first, 0xRRGGBB: those people use for a see-through background by hand.
inline constexpr uint32_t kKeyCandidates[] = {0xFF00FF, 0x00FF00, 0x00FFFF, 0x0000FF};

// The first candidate that no pixel of Figure has; when all are taken, the first free colour of a fixed
// walk through every colour that starts at magenta. Always the same for the same colours.
uint32_t ChooseKeyColor(std::span<const uint32_t> Figure);
