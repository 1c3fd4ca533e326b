#include "pack/PictureLoader.h"

#include <vips/vips8>

#include <cstring>

#include "pack/PackError.h"
#include "pack/PictureFit.h"

namespace {

// A picture this large is not a photo; decoding it would take minutes.
constexpr int64_t kMaxSourcePixels = int64_t{1} << 29;

std::string VipsReason(const vips::VError& E) {
  std::string text = E.what();
  vips_error_clear();
  if (text.find("is not a known file format") != std::string::npos) {
    return "not a picture, or of a kind this tool cannot read";
  }
  // libvips's message is lines of "domain: text"; one line reads better after the file name.
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty()) out += (out.empty() ? "" : "; ") + line;
    start = end + 1;
  }
  return "damaged or unreadable picture (" + (out.empty() ? std::string("no reason given") : out) + ")";
}

}  // namespace

bool StartPictureLoader(const char* Argv0) {
  if (VIPS_INIT(Argv0) != 0) return false;
  // A damaged file also shows as warnings about single tiles; the error that follows names the file and
  // says what is wrong in one line.
  g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                    nullptr);
  // Each file is read once; a cache would only keep old results of a file that has changed since.
  vips_cache_set_max(0);
  return true;
}

void StopPictureLoader() { vips_shutdown(); }

namespace {

// 8-bit RGBA in sRGB, exactly Width x Height.
TRgbaImage ToRgba(vips::VImage Img, int Width, int Height, const std::string& File) {
  using vips::VImage;
  Img = Img.colourspace(VIPS_INTERPRETATION_sRGB);
  if (Img.format() != VIPS_FORMAT_UCHAR) Img = Img.cast(VIPS_FORMAT_UCHAR);
  if (Img.bands() == 3) Img = Img.bandjoin_const({255});
  if (Img.bands() > 4) Img = Img.extract_band(0, VImage::option()->set("n", 4));
  if (Img.bands() != 4 || Img.width() != Width || Img.height() != Height) {
    throw EPackError(File + ": the picture came out in an unexpected form");
  }
  size_t size = 0;
  void* pixels = Img.write_to_memory(&size);
  TRgbaImage out;
  out.Width = Width;
  out.Height = Height;
  out.Rgba.assign(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + size);
  g_free(pixels);
  return out;
}

// The picture upright at Factor times its fitted size.
std::pair<vips::VImage, TPictureFit> Thumbnail(const std::string& File, int Factor) {
  using vips::VImage;
  // The header alone tells the size; the pixels are read once, by the thumbnail below.
  VImage header = VImage::new_from_file(File.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  int64_t w = header.width(), h = header.height();
  if (w * h > kMaxSourcePixels) {
    throw EPackError(File + ": too big to be a photo (" + std::to_string(w) + " x " + std::to_string(h) +
                     " pixels)");
  }
  if (header.get_typeof(VIPS_META_ORIENTATION) != 0 && header.get_int(VIPS_META_ORIENTATION) >= 5) {
    std::swap(w, h);  // turned by a quarter
  }
  const TPictureFit fit = FitPicture(w, h);
  VImage img = VImage::thumbnail(File.c_str(), fit.Width * Factor,
                                 VImage::option()
                                     ->set("height", fit.Height * Factor)
                                     ->set("size", VIPS_SIZE_FORCE)
                                     ->set("fail_on", VIPS_FAIL_ON_ERROR));
  return {img, fit};
}

}  // namespace

TRgbaImage LoadFittedPicture(const std::string& File) {
  try {
    auto [img, fit] = Thumbnail(File, 1);
    return ToRgba(img, fit.Width, fit.Height, File);
  } catch (const vips::VError& e) {
    throw EPackError(File + ": " + VipsReason(e));
  }
}

TFittedPair LoadFittedPictures(const std::string& File) {
  try {
    // Each from the file itself: the usual size stays exactly what it always was, and the double has
    // the photo's detail, not the usual picture's.
    TFittedPair out;
    auto [usual, fit] = Thumbnail(File, 1);
    out.Usual = ToRgba(usual, fit.Width, fit.Height, File);
    auto [twice, same] = Thumbnail(File, 2);
    out.Double = ToRgba(twice, 2 * fit.Width, 2 * fit.Height, File);
    return out;
  } catch (const vips::VError& e) {
    throw EPackError(File + ": " + VipsReason(e));
  }
}
