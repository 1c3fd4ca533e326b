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

TRgbaImage LoadFittedPicture(const std::string& File) {
  using vips::VImage;
  try {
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
    TPictureFit fit = FitPicture(w, h);
    VImage img = VImage::thumbnail(File.c_str(), fit.Width,
                                   VImage::option()
                                       ->set("height", fit.Height)
                                       ->set("size", VIPS_SIZE_FORCE)
                                       ->set("fail_on", VIPS_FAIL_ON_ERROR));
    img = img.colourspace(VIPS_INTERPRETATION_sRGB);
    if (img.format() != VIPS_FORMAT_UCHAR) img = img.cast(VIPS_FORMAT_UCHAR);
    if (img.bands() == 3) img = img.bandjoin_const({255});
    if (img.bands() > 4) img = img.extract_band(0, VImage::option()->set("n", 4));
    if (img.bands() != 4 || img.width() != fit.Width || img.height() != fit.Height) {
      throw EPackError(File + ": the picture came out in an unexpected form");
    }
    size_t size = 0;
    void* pixels = img.write_to_memory(&size);
    TRgbaImage out;
    out.Width = fit.Width;
    out.Height = fit.Height;
    out.Rgba.assign(static_cast<uint8_t*>(pixels), static_cast<uint8_t*>(pixels) + size);
    g_free(pixels);
    return out;
  } catch (const vips::VError& e) {
    throw EPackError(File + ": " + VipsReason(e));
  }
}
