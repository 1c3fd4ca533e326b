// Key routing's helpers for controls: the shift state of a key message and accelerators.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Controls.h"

// Shift and Ctrl as the window system had them at the message being handled; Alt from bit 29 of the
// key data.
TShiftState KeyDataToShiftState(int32_t KeyData);

// Whether the caption's accelerator (the character after its last single ampersand) is the character
// CharCode, ignoring the case of ASCII letters.
bool IsAccel(uint32_t CharCode, const std::string& Caption);
