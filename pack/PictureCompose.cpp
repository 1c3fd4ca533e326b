#include "pack/PictureCompose.h"

#include <stdexcept>

#include "pack/KeyColor.h"
#include "pack/PictureFit.h"

namespace {

constexpr uint32_t kTransparent = 0xFF000000;  // no colour has these bits

uint32_t Blend(uint32_t Over, uint32_t Under, uint32_t Alpha) {
  return (Over * Alpha + Under * (255 - Alpha) + 127) / 255;
}

}  // namespace

TPackedPicture ComposePicture(const TRgbaImage& Figure) {
  TPictureFit fit = FitPicture(Figure.Width, Figure.Height);
  if (Figure.Width < 1 || Figure.Height < 1 || fit.Width != Figure.Width || fit.Height != Figure.Height ||
      Figure.Rgba.size() != static_cast<size_t>(Figure.Width) * static_cast<size_t>(Figure.Height) * 4) {
    throw std::logic_error("figure of the wrong size for the picture");
  }
  std::vector<uint32_t> figure(static_cast<size_t>(Figure.Width) * static_cast<size_t>(Figure.Height));
  std::vector<uint32_t> visible;
  visible.reserve(figure.size());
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
    visible.push_back(out);
  }

  TPackedPicture pic;
  pic.Width = kPictureWidth;
  pic.Height = kPictureHeight;
  pic.Key = ChooseKeyColor(visible);
  pic.Pixels.assign(static_cast<size_t>(kPictureWidth) * kPictureHeight, pic.Key);
  for (int y = 0; y < fit.Height; ++y) {
    for (int x = 0; x < fit.Width; ++x) {
      uint32_t c = figure[static_cast<size_t>(y) * fit.Width + x];
      if (c != kTransparent) pic.Pixels[static_cast<size_t>(fit.Top + y) * kPictureWidth + fit.Left + x] = c;
    }
  }
  return pic;
}
