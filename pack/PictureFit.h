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

// The picture's bitmap: the size of the board's buttons, or shorter where a word goes under it.
struct TPictureArea {
  int Width = kPictureWidth;
  int Height = kPictureHeight;
  bool operator==(const TPictureArea&) const = default;
};
// The height a word in the board's word font takes under its picture, with the spacing.
inline constexpr int kWordRoom = 36;
inline constexpr TPictureArea kWordPictureArea{kPictureWidth, kPictureHeight - kWordRoom};

// SourceWidth and SourceHeight are at least 1; the picture keeps its proportions to the nearest pixel
// and no side becomes shorter than one pixel.
TPictureFit FitPicture(int64_t SourceWidth, int64_t SourceHeight, TPictureArea Area = {});
