// Key routing's helper for controls: whether a character is a caption's accelerator.
#pragma once

#include <cstdint>
#include <string>

// Whether the caption's accelerator (the character after its last single ampersand) is the character
// CharCode, ignoring the case of ASCII letters.
bool IsAccel(uint32_t CharCode, const std::string& Caption);
