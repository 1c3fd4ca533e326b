// Accelerator prefixes in captions, read one way for drawing and for matching keys: "&&" stands for
// one ampersand, "&x" marks x; when several are marked the last one counts, and a lone ampersand at
// the end marks nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TAccelCaption {
  std::string Text;     // as drawn: the marks removed, each "&&" made one ampersand
  int AccelIndex = -1;  // where the accelerator lies in Text, in code points; -1 when none is marked
  char32_t Accel = 0;   // the accelerator character, when one is marked
};

TAccelCaption ParseAccelPrefixes(std::string_view Caption);

// Whether the caption's accelerator (the character after its last single ampersand) is the character
// CharCode, ignoring the case of ASCII letters.
bool IsAccel(uint32_t CharCode, std::string_view Caption);
