// Faces and glyphs behind the text engine: matched through fontconfig once, then served from memory, so
// that painting never reaches fontconfig or the disk again. Used from the GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/graphics/Font.h"

struct TGlyph {
  int Advance = 0;  // whole pixels
  int Left = 0;     // bitmap's left edge, right of the pen
  int Top = 0;      // bitmap's top row, above the baseline
  int Width = 0;
  int Rows = 0;
  std::vector<uint8_t> Coverage;  // Width * Rows bytes, top row first, 255 = fully covered
};

struct TResolvedFont;
struct TFaceSize;

// One family and style at one pixel size, with its glyphs as they were first rendered.
class TSizedFont {
 public:
  TSizedFont(TResolvedFont* Resolved, TFaceSize* Primary, int EmPixels);
  TSizedFont(const TSizedFont&) = delete;
  TSizedFont& operator=(const TSizedFont&) = delete;

  const TGlyph& Glyph(char32_t Code);

  int Em = 0;          // pixels
  int Ascent = 0;      // baseline below the line's top
  int Descent = 0;     // line's bottom below the baseline
  int LineHeight = 0;  // Ascent + Descent
  // Rows relative to the baseline, positive downwards.
  int UnderlineTop = 1;
  int UnderlineThickness = 1;
  int StrikeTop = -3;
  int StrikeThickness = 1;

 private:
  TGlyph Build(char32_t Code);

  TResolvedFont* FResolved;
  TFaceSize* FPrimary;
  std::unordered_map<char32_t, TGlyph> FGlyphs;
  std::array<const TGlyph*, 128> FAscii{};  // the common case without hashing
};

// The sized font a TFont stands for; created on first use and kept for the life of the process.
TSizedFont& SizedFontFor(const TFont& Font);
