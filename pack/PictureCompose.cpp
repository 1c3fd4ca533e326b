/*
 * Flattens an RGBA figure and copies it onto a bitmap filled with a key colour. CheckedFit must
 * come first, because the pixel loops rely on the sizes it has verified. FigurePixels then blends
 * the soft edges and collects the colours that show, ChooseKeyColor picks the key from those, and
 * Place does the copying. For a pair, both figures add to one colour list before the key is
 * chosen.
 */
#include "pack/PictureCompose.h"

#include <stdexcept>

#include "pack/KeyColor.h"
#include "pack/PictureFit.h"

namespace {

constexpr uint32_t kTransparent = 0xFF000000;  // no colour has these bits

// Adding 127 rounds to the nearest value: black at Alpha 128 over 240 gives (30480 + 127) / 255 =
// 120, where plain division would give 119.
uint32_t Blend(uint32_t Over, uint32_t Under, uint32_t Alpha) {
  return (Over * Alpha + Under * (255 - Alpha) + 127) / 255;
}

// The figure's pixels as 0xRRGGBB, kTransparent where nothing shows; the colours that show go to Visible.
std::vector<uint32_t> FigurePixels(const TRgbaImage& Figure, std::vector<uint32_t>& Visible) {
  std::vector<uint32_t> figure(static_cast<size_t>(Figure.Width) * static_cast<size_t>(Figure.Height));
  const uint8_t* p = Figure.Rgba.data();
  for (uint32_t& out : figure) {
    uint32_t r = p[0], g = p[1], b = p[2], a = p[3];
    p += 4;
    if (a == 0) {
      out = kTransparent;
      continue;
    }
    if (a < 255) {
      r = Blend(r, (kPictureFaceColor >> 16) & 0xFF, a);
      g = Blend(g, (kPictureFaceColor >> 8) & 0xFF, a);
      b = Blend(b, kPictureFaceColor & 0xFF, a);
    }
    out = r << 16 | g << 8 | b;
    // Recorded after blending, since this is the colour that must differ from the key. The list is
    // added to, never cleared, so two figures can share it.
    Visible.push_back(out);
  }
  return figure;
}

// The figure at Factor times its place on a bitmap Factor times the board's size.
TPackedPicture Place(const std::vector<uint32_t>& Figure, const TPictureFit& Fit, int Factor, uint32_t Key,
                     TPictureArea Area) {
  TPackedPicture pic;
  pic.Width = Area.Width * Factor;
  pic.Height = Area.Height * Factor;
  pic.Key = Key;
  pic.Pixels.assign(static_cast<size_t>(pic.Width) * static_cast<size_t>(pic.Height), Key);
  // The offsets are multiplied, not fitted anew: a figure 101 wide in 236 has Left 67, so its
  // double starts at 134, while centring 202 in 472 would give 135.
  const int w = Fit.Width * Factor, h = Fit.Height * Factor, left = Fit.Left * Factor, top = Fit.Top * Factor;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = Figure[static_cast<size_t>(y) * w + x];
      if (c != kTransparent) pic.Pixels[static_cast<size_t>(top + y) * pic.Width + left + x] = c;
    }
  }
  return pic;
}

TPictureFit CheckedFit(const TRgbaImage& Figure, int Factor, TPictureArea Area) {
  if (Figure.Width < 1 || Figure.Height < 1 || Figure.Width % Factor != 0 || Figure.Height % Factor != 0 ||
      Figure.Rgba.size() != static_cast<size_t>(Figure.Width) * static_cast<size_t>(Figure.Height) * 4) {
    throw std::logic_error("figure of the wrong size for the picture");
  }
  // A figure already at its fitted size comes back unchanged. One that is too large shrinks and
  // fails the comparison: 300 x 100 in the default area gives 234 x 78.
  TPictureFit fit = FitPicture(Figure.Width / Factor, Figure.Height / Factor, Area);
  if (fit.Width * Factor != Figure.Width || fit.Height * Factor != Figure.Height)
    throw std::logic_error("figure of the wrong size for the picture");
  return fit;
}

}  // namespace

TPackedPicture ComposePicture(const TRgbaImage& Figure, TPictureArea Area) {
  const TPictureFit fit = CheckedFit(Figure, 1, Area);
  std::vector<uint32_t> visible;
  const std::vector<uint32_t> figure = FigurePixels(Figure, visible);
  return Place(figure, fit, 1, ChooseKeyColor(visible), Area);
}

TPackedPair ComposePicturePair(const TRgbaImage& Usual, const TRgbaImage& Double, TPictureArea Area) {
  const TPictureFit fit = CheckedFit(Usual, 1, Area);
  if (CheckedFit(Double, 2, Area) != fit) throw std::logic_error("the double-size figure is not twice the usual one");
  std::vector<uint32_t> visible;
  const std::vector<uint32_t> usual = FigurePixels(Usual, visible);
  const std::vector<uint32_t> twice = FigurePixels(Double, visible);
  const uint32_t key = ChooseKeyColor(visible);
  return {Place(usual, fit, 1, key, Area), Place(twice, fit, 2, key, Area)};
}
