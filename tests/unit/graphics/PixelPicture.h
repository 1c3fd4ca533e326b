// Pixels as text for pixel tests: one character per pixel, looked up in a legend, so that a failing
// check prints the picture it got beside the one it wanted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"

struct TLegendEntry {
  char Key;
  TColor Color;
};
using TLegend = std::vector<TLegendEntry>;

// W x H pixels read through Read, one line per row; a colour the legend lacks shows as '?'.
inline std::string PictureOf(int W, int H, const std::function<TColor(int, int)>& Read, const TLegend& Legend) {
  std::string out;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const TColor c = Read(x, y);
      char key = '?';
      for (const TLegendEntry& e : Legend)
        if (e.Color == c) {
          key = e.Key;
          break;
        }
      out += key;
    }
    out += '\n';
  }
  return out;
}

inline std::string PictureOf(TBitmap& B, const TLegend& Legend) {
  return PictureOf(B.Width(), B.Height(), [&](int x, int y) { return B.Canvas()->Pixels(x, y); }, Legend);
}

// Rows of text joined the way PictureOf prints them.
inline std::string Rows(std::initializer_list<const char*> Lines) {
  std::string out;
  for (const char* l : Lines) {
    out += l;
    out += '\n';
  }
  return out;
}

// A bitmap of the rows' size with every pixel in the colour its character stands for.
inline void FillFromRows(TBitmap& B, std::initializer_list<const char*> Lines, const TLegend& Legend) {
  const int h = static_cast<int>(Lines.size());
  const int w = h == 0 ? 0 : static_cast<int>(std::string(*Lines.begin()).size());
  B.SetSize(w, h);
  int y = 0;
  for (const char* l : Lines) {
    for (int x = 0; x < w; ++x)
      for (const TLegendEntry& e : Legend)
        if (e.Key == l[x]) B.Canvas()->SetPixel(x, y, e.Color);
    ++y;
  }
}

// A bitmap of the given size in one colour.
inline void FillSolid(TBitmap& B, int W, int H, TColor Color) {
  B.SetSize(W, H);
  B.Canvas()->Brush()->SetStyle(bsSolid);
  B.Canvas()->Brush()->SetColor(Color);
  B.Canvas()->FillRect(Rect(0, 0, W, H));
}
