// Encodes a picture as a Windows bitmap file (24 bits per pixel, bottom-up), the form in which form
// descriptions keep pictures.
#pragma once

#include <cstdint>
#include <string>

// Pixels are 0x00RRGGBB, top row first; the high byte is ignored.
std::string EncodeBmp(const uint32_t* Pixels, int32_t Width, int32_t Height);
