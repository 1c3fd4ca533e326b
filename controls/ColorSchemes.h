// The twelve built-in colour schemes of the picture button.
#pragma once

#include "controls/ButtonTypes.h"
#include "platform/graphics/Types.h"

// A colour the scheme does not write: the button keeps what it had.
inline constexpr TColor kKeepColor = -1;

struct TSchemeColors {
  TColor Colors[ciCount];  // by colour index
  bool Gradient;
};

// Indexed by TColorScheme, csNeoDesert to csSilver; csCustom has no entry.
extern const TSchemeColors kColorSchemes[csCustom];

// The order a scheme writes its colours in: set by set, Face, Grad, Light, Dark, Border, Text, then
// the focus colour.
extern const unsigned kSchemeWriteOrder[ciCount];
