// Text in a TFont: faces matched by family name through fontconfig, glyphs rendered with FreeType.
#pragma once

#include <string_view>

#include "platform/graphics/Font.h"
#include "platform/graphics/Surface.h"

struct TTextExtent {
  int Width = 0;   // sum of the advances of every character
  int Height = 0;  // the font's line height, also for an empty text
};

TTextExtent MeasureText(const TFont& Font, std::string_view Utf8);

// Draws the text with its line's top-left at (X, Y) in surface coordinates, anti-aliased, blended in
// Color, inside Clip only. UnderlineIndex: the character (counted in code points) to underline, or -1.
void RenderText(const TSurface& Dest, const TRegion& Clip, int X, int Y, const TFont& Font, std::string_view Utf8,
                TColor Color, int UnderlineIndex);
