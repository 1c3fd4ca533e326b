// Where a picture goes on the board's button bitmap: shrunk (never enlarged) to fit inside a margin, centred.
#pragma once

#include <cstdint>

// The size the board's buttons are made for.
inline constexpr int kPictureWidth = 236;
inline constexpr int kPictureHeight = 196;
// Keeps the top-left pixel, which the board takes as the see-through colour, off the figure.
inline constexpr int kPictureMargin = 1;

struct TPictureFit {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool operator==(const TPictureFit&) const = default;
};

// SourceWidth and SourceHeight are at least 1; the picture keeps its proportions to the nearest pixel
// and no side becomes shorter than one pixel.
TPictureFit FitPicture(int64_t SourceWidth, int64_t SourceHeight);
