// Puts a shrunk figure on the board's button bitmap: centred on a see-through key colour of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "pack/PictureFit.h"

// 8-bit red, green, blue, alpha, top row first.
struct TRgbaImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;
};

// A finished picture: kPictureWidth x kPictureHeight pixels 0xRRGGBB, top row first; Key is its
// top-left pixel and appears nowhere in the figure.
struct TPackedPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  uint32_t Key = 0;
};

// What half-transparent edges are blended over: near the light faces of the board's buttons.
inline constexpr uint32_t kPictureFaceColor = 0xF0F0F0;

// Figure has the size FitPicture gives for it (it is not scaled here). Fully transparent pixels become
// the key colour; partly transparent ones are blended over kPictureFaceColor and stay visible.
TPackedPicture ComposePicture(const TRgbaImage& Figure, TPictureArea Area = {});

// A picture and its double-size one, for high-density screens: Double is twice the size of Usual's
// figure, and goes on a bitmap twice the size at twice the offset. Both share a key neither figure uses,
// since the board keys out the usual picture's key in both.
struct TPackedPair {
  TPackedPicture Usual;
  TPackedPicture Double;
};
TPackedPair ComposePicturePair(const TRgbaImage& Usual, const TRgbaImage& Double, TPictureArea Area = {});
