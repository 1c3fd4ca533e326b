#include "platform/graphics/Resample.h"

#include <pixman.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/system/SysUtils.h"

namespace {

struct TImageDeleter {
  void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using TImage = std::unique_ptr<pixman_image_t, TImageDeleter>;

TImage Wrap(pixman_format_code_t Format, const TSurface& S) {
  TImage i(pixman_image_create_bits(Format, S.Width, S.Height, S.Bits, S.Stride * 4));
  if (!i) throw EOutOfResources("Not enough memory to scale a picture");
  return i;
}

// The source pixel whose area holds the middle of result pixel I, of N result pixels from Of source ones.
int32_t Nearest(int32_t I, int32_t N, int32_t Of) {
  return static_cast<int32_t>(std::min<int64_t>((2 * int64_t{I} + 1) * Of / (2 * int64_t{N}), Of - 1));
}

}  // namespace

void Resample(const TSurface& Src, const TSurface& Dst, bool Keyed, uint32_t Key) {
  if (Src.Width <= 0 || Src.Height <= 0 || Dst.Width <= 0 || Dst.Height <= 0) return;
  // Already the size asked for (a double-size picture at scale 2): a filter would only soften it.
  if (Src.Width == Dst.Width && Src.Height == Dst.Height) {
    for (int32_t y = 0; y < Dst.Height; ++y) {
      const uint32_t* in = Src.Row(y);
      uint32_t* out = Dst.Row(y);
      for (int32_t x = 0; x < Dst.Width; ++x) {
        const uint32_t c = in[x] & 0xFFFFFF;
        out[x] = Keyed && c == Key ? kTransparentPixel : c;
      }
    }
    return;
  }
  // With a key, the picture goes through as premultiplied colour whose key pixels have no weight at all.
  std::vector<uint32_t> keyed;
  TSurface from = Src;
  if (Keyed) {
    keyed.resize(static_cast<size_t>(Src.Width) * Src.Height);
    for (int32_t y = 0; y < Src.Height; ++y) {
      const uint32_t* row = Src.Row(y);
      uint32_t* out = keyed.data() + static_cast<size_t>(y) * Src.Width;
      for (int32_t x = 0; x < Src.Width; ++x) out[x] = (row[x] & 0xFFFFFF) == Key ? 0 : (row[x] | 0xFF000000u);
    }
    from = {keyed.data(), Src.Width, Src.Height, Src.Width};
  }
  const TImage src = Wrap(Keyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, from);
  const TImage dst = Wrap(Keyed ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, Dst);

  const double sx = static_cast<double>(Src.Width) / Dst.Width, sy = static_cast<double>(Src.Height) / Dst.Height;
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
  pixman_image_set_transform(src.get(), &t);
  pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
  // A cubic between source pixels; where the picture shrinks, each result pixel averages the source
  // pixels it covers.
  int n = 0;
  pixman_fixed_t* params = pixman_filter_create_separable_convolution(
      &n, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)), PIXMAN_KERNEL_CUBIC,
      PIXMAN_KERNEL_CUBIC, sx > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE,
      sy > 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE, 4, 4);
  if (!params) throw EOutOfResources("Not enough memory to scale a picture");
  const bool set = pixman_image_set_filter(src.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
  free(params);
  if (!set) throw EOutOfResources("Not enough memory to scale a picture");
  pixman_image_composite32(PIXMAN_OP_SRC, src.get(), nullptr, dst.get(), 0, 0, 0, 0, 0, 0, Dst.Width, Dst.Height);

  for (int32_t y = 0; y < Dst.Height; ++y) {
    uint32_t* row = Dst.Row(y);
    if (!Keyed) {
      for (int32_t x = 0; x < Dst.Width; ++x) row[x] &= 0xFFFFFF;
      continue;
    }
    const uint32_t* nearRow = Src.Row(Nearest(y, Dst.Height, Src.Height));
    for (int32_t x = 0; x < Dst.Width; ++x) {
      const uint32_t nearest = nearRow[Nearest(x, Dst.Width, Src.Width)] & 0xFFFFFF;
      if (nearest == Key) {
        row[x] = kTransparentPixel;
        continue;
      }
      const uint32_t p = row[x], a = p >> 24;
      if (a == 0) {
        row[x] = nearest;
        continue;
      }
      if (a == 255) {
        row[x] = p & 0xFFFFFF;
        continue;
      }
      const auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      row[x] = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
}
