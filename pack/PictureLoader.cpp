#include "pack/PictureLoader.h"

#include <sys/stat.h>
#include <tiffio.h>
#include <vips/vips8>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "pack/PictureFit.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

// A picture this large is not a photo; decoding it would take minutes.
constexpr int64_t kMaxSourcePixels = int64_t{1} << 29;
// What a decoder may hold of one picture at once: with the libraries and the pictures made so far, the
// tool stays below 1 GiB.
constexpr uint64_t kDecodeBudget = uint64_t{640} << 20;
// An SVG file is read whole; a drawing is far smaller than this.
constexpr uintmax_t kMaxSvgBytes = uintmax_t{16} << 20;

// The loaders the tool means, chosen by content: everything else libvips knows stays blocked. SVG is
// read from memory only, so that it can reach no file or address beside it.
struct TLoaderKind {
  const char* Found;    // what vips_foreign_find_load names
  const char* Unblock;  // the class that is let run
  const char* Name;     // for messages
};
constexpr TLoaderKind kLoaders[] = {
    {"VipsForeignLoadJpegFile", "VipsForeignLoadJpeg", "JPEG"},
    {"VipsForeignLoadPngFile", "VipsForeignLoadPng", "PNG"},
    {"VipsForeignLoadNsgifFile", "VipsForeignLoadNsgif", "GIF"},
    {"VipsForeignLoadWebpFile", "VipsForeignLoadWebp", "WebP"},
    {"VipsForeignLoadTiffFile", "VipsForeignLoadTiff", "TIFF"},
    {"VipsForeignLoadHeifFile", "VipsForeignLoadHeif", "HEIF"},
    {"VipsForeignLoadSvgFile", "VipsForeignLoadSvgBuffer", "SVG"},
};


std::string VipsReason(const vips::VError& E) {
  std::string text = E.what();
  vips_error_clear();
  if (text.find("is not a known file format") != std::string::npos) {
    return Tr("not a picture, or of a kind this tool cannot read");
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
  return Fill(Tr("damaged or unreadable picture ({})"), {out.empty() ? std::string(Tr("no reason given")) : out});
}

}  // namespace

bool StartPictureLoader(const char* Argv0) {
  if (VIPS_INIT(Argv0) != 0) return false;
  vips_block_untrusted_set(TRUE);
  vips_operation_block_set("VipsForeignLoad", TRUE);
  for (const TLoaderKind& k : kLoaders) vips_operation_block_set(k.Unblock, FALSE);
  // A damaged file also shows as warnings about single tiles; the error that follows names the file and
  // says what is wrong in one line.
  g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {},
                    nullptr);
  // libtiff's own complaints would reach the terminal beside the tool's one line.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  // Each file is read once; a cache would only keep old results of a file that has changed since.
  vips_cache_set_max(0);
  return true;
}

void StopPictureLoader() { vips_shutdown(); }

TPictureSuffixes PictureSuffixes() {
  TPictureSuffixes out = {".bmp", ".dib"};  // read by the board's own decoder
  for (const char* loader : {"jpegload", "pngload", "gifload", "webpload", "tiffload", "heifload", "svgload"}) {
    const GType type = vips_type_find("VipsOperation", loader);
    if (type == 0) continue;  // a reader that is not installed
    auto* cls = static_cast<VipsForeignClass*>(g_type_class_ref(type));
    for (const char* const* s = cls && cls->suffs ? cls->suffs : nullptr; s && *s; ++s) {
      std::string suffix = *s;
      for (char& c : suffix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      out.insert(suffix);
    }
    g_type_class_unref(cls);
  }
  return out;
}

namespace {

// 8-bit RGBA in sRGB, exactly Width x Height.
TRgbaImage ToRgba(vips::VImage Img, int Width, int Height, const std::string& File) {
  using vips::VImage;
  Img = Img.colourspace(VIPS_INTERPRETATION_sRGB);
  if (Img.format() != VIPS_FORMAT_UCHAR) Img = Img.cast(VIPS_FORMAT_UCHAR);
  if (Img.bands() == 3) Img = Img.bandjoin_const({255});
  if (Img.bands() > 4) Img = Img.extract_band(0, VImage::option()->set("n", 4));
  if (Img.bands() != 4 || Img.width() != Width || Img.height() != Height) {
    throw EPackError(Fill(Tr("{}: the picture came out in an unexpected form"), {File}));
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

std::string MiB(uint64_t Bytes) { return std::to_string((Bytes + (uint64_t{1} << 20) - 1) >> 20) + " MiB"; }

std::string SizeText(int64_t W, int64_t H) { return Fill(Tr("{} x {} pixels"), {std::to_string(W), std::to_string(H)}); }

// The largest strip or tile libtiff reads of the file's first picture at once.
uint64_t TiffPieceBytes(const std::string& File) {
  TIFF* tif = TIFFOpen(File.c_str(), "rm");
  if (!tif) return 0;
  const uint64_t bytes = TIFFIsTiled(tif) ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
  TIFFClose(tif);
  return bytes;
}

// What the decoder must hold at once beyond the rows it streams: the whole picture for interlaced and
// progressive files, GIF and HEIF, a strip or tile for TIFF.
uint64_t WholeImageBytes(const TLoaderKind& Kind, const vips::VImage& Header, const std::string& File) {
  const uint64_t pixels = uint64_t(Header.width()) * uint64_t(Header.height());
  const uint64_t samples = pixels * uint64_t(Header.bands());
  const uint64_t sampleBytes = vips_format_sizeof(Header.format());
  const bool interlaced = Header.get_typeof("interlaced") != 0 && Header.get_int("interlaced") != 0;
  const int pages = Header.get_typeof(VIPS_META_N_PAGES) != 0 ? Header.get_int(VIPS_META_N_PAGES) : 1;
  const std::string name = Kind.Name;
  if (name == "JPEG") {
    // Progressive: every coefficient, 16 bits each; colour halved both ways has a quarter of them.
    if (!interlaced) return 0;
    const bool halved = Header.get_typeof("jpeg-chroma-subsample") != 0 && Header.bands() == 3 &&
                        std::string(Header.get_string("jpeg-chroma-subsample")).rfind("4:2:0", 0) == 0;
    return halved ? pixels * 3 : samples * 2;
  }
  if (name == "PNG") return interlaced ? samples * sampleBytes : 0;
  if (name == "GIF") return pixels * 4;
  if (name == "HEIF") return samples * sampleBytes * 2;  // the decoded planes and their RGB copy
  if (name == "WebP") return pages > 1 ? pixels * 4 * 2 : 0;
  if (name == "TIFF") return TiffPieceBytes(File);
  return 0;
}

const TLoaderKind* KindOf(const std::string& File) {
  const char* found = vips_foreign_find_load(File.c_str());
  vips_error_clear();
  if (!found) return nullptr;
  for (const TLoaderKind& k : kLoaders)
    if (std::strcmp(found, k.Found) == 0) return &k;
  // What libvips would read it as, in its own words: "VipsForeignLoadPdfFile" is PDF.
  std::string what = found;
  for (const char* part : {"VipsForeignLoad", "File"})
    if (const size_t at = what.find(part); at != std::string::npos) what.erase(at, std::strlen(part));
  throw EPackError(Fill(Tr("{}: not a kind of picture this tool reads ({})"), {File, what}));
}

std::string ReadWhole(const std::string& File, uintmax_t Limit, const char* What) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(File, ec);
  if (ec) throw EPackError(File + ": " + ec.message());
  if (size > Limit) throw EPackError(Fill(Tr("{}: too big for {} ({})"), {File, What, MiB(size)}));
  std::ifstream in(File, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) throw EPackError(Fill(Tr("{}: cannot be read"), {File}));
  return bytes;
}

struct TSource {
  const TLoaderKind* Kind = nullptr;  // null: a bitmap, read by the board's own decoder
  std::string Bytes;                   // SVG and bitmaps are read from memory
  vips::VImage Bitmap;                 // a bitmap, decoded
};

// A bitmap, decoded as the board decodes it: libvips reads BMP only through a general-purpose library.
vips::VImage DecodeBitmap(const std::string& File, std::string& Bytes) {
  TDecodedBitmap bmp;
  try {
    bmp = DecodeBmp(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
  } catch (const EInvalidGraphic& e) {
    throw EPackError(File + ": " + Fill(Tr("damaged or unreadable picture ({})"), {e.Message()}));
  }
  Bytes.clear();
  Bytes.shrink_to_fit();
  // 0x00RRGGBB in memory order is blue, green, red, nothing.
  vips::VImage bgrx = vips::VImage::new_from_memory(bmp.Pixels.data(), bmp.Pixels.size() * 4, bmp.Width,
                                                    bmp.Height, 4, VIPS_FORMAT_UCHAR);
  return vips::VImage::bandjoin(
             std::vector<vips::VImage>{bgrx.extract_band(2), bgrx.extract_band(1), bgrx.extract_band(0)})
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .copy_memory();
}

// Checks the file before any decoder sees its pixels: a plain file, of a kind the tool means, small
// enough to decode within the budget.
TSource OpenSource(const std::string& File) {
  struct stat st {};
  if (::stat(File.c_str(), &st) != 0) throw EPackError(File + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    throw EPackError(Fill(Tr("{}: {}, not a picture file"), {File, NotAFileReason(std::filesystem::status(File))}));
  }
  TSource src;
  char magic[2] = {};
  std::ifstream(File, std::ios::binary).read(magic, 2);
  if (magic[0] == 'B' && magic[1] == 'M') {
    src.Bytes = ReadWhole(File, uintmax_t(kMaxBitmapPixels) * 4 + 4096, Tr("a bitmap"));
    src.Bitmap = DecodeBitmap(File, src.Bytes);
    return src;
  }
  src.Kind = KindOf(File);
  if (!src.Kind) throw EPackError(File + ": " + Tr("not a picture, or of a kind this tool cannot read"));
  using vips::VImage;
  VImage header;
  if (std::strcmp(src.Kind->Name, "SVG") == 0) {
    src.Bytes = ReadWhole(File, kMaxSvgBytes, Tr("a drawing"));
    header = VImage::new_from_buffer(src.Bytes, "");
  } else {
    header = VImage::new_from_file(File.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  }
  const int64_t w = header.width(), h = header.height();
  if (w * h > kMaxSourcePixels) throw EPackError(Fill(Tr("{}: too big to be a photo ({})"), {File, SizeText(w, h)}));
  if (const uint64_t whole = WholeImageBytes(*src.Kind, header, File); whole > kDecodeBudget) {
    throw EPackError(Fill(Tr("{}: too big to read ({} would need {} at once; the limit is {})"),
                          {File, SizeText(w, h), MiB(whole), MiB(kDecodeBudget)}));
  }
  return src;
}

// The picture upright at Factor times its fitted size. Strict: a JPEG decoder says only in a warning that
// the data ended before the picture did.
std::pair<vips::VImage, TPictureFit> Thumbnail(const std::string& File, const TSource& Src, int Factor,
                                               VipsFailOn FailOn, TPictureArea Area) {
  using vips::VImage;
  if (!Src.Kind) {
    const TPictureFit fit = FitPicture(Src.Bitmap.width(), Src.Bitmap.height(), Area);
    return {Src.Bitmap.thumbnail_image(fit.Width * Factor,
                                       VImage::option()->set("height", fit.Height * Factor)->set("size", VIPS_SIZE_FORCE)),
            fit};
  }
  const bool svg = std::strcmp(Src.Kind->Name, "SVG") == 0;
  VImage header = svg ? VImage::new_from_buffer(Src.Bytes, "")
                      : VImage::new_from_file(File.c_str(), VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  int64_t w = header.width(), h = header.height();
  if (header.get_typeof(VIPS_META_ORIENTATION) != 0 && header.get_int(VIPS_META_ORIENTATION) >= 5) {
    std::swap(w, h);  // turned by a quarter
  }
  const TPictureFit fit = FitPicture(w, h, Area);
  auto options = [&] {
    return VImage::option()
        ->set("height", fit.Height * Factor)
        ->set("size", VIPS_SIZE_FORCE)
        ->set("fail_on", FailOn);
  };
  if (!svg) return {VImage::thumbnail(File.c_str(), fit.Width * Factor, options()), fit};
  // The bytes stay with the source until the pixels are made.
  VipsBlob* blob = vips_blob_new(nullptr, Src.Bytes.data(), Src.Bytes.size());
  struct TUnref {
    VipsBlob* Blob;
    ~TUnref() { vips_area_unref(VIPS_AREA(Blob)); }
  } unref{blob};
  return {VImage::thumbnail_buffer(blob, fit.Width * Factor, options()), fit};
}

// The pixels at Factor times the fitted size. A JPEG is read strictly first: data that ends early is a
// damaged picture, not one padded with grey; any other warning (stray bytes between parts, common in
// camera files) is forgiven by a second, ordinary reading.
TRgbaImage Fitted(const std::string& File, const TSource& Src, int Factor, TPictureArea Area) {
  const bool jpeg = Src.Kind && std::strcmp(Src.Kind->Name, "JPEG") == 0;
  if (jpeg) {
    try {
      auto [img, fit] = Thumbnail(File, Src, Factor, VIPS_FAIL_ON_WARNING, Area);
      return ToRgba(img, fit.Width * Factor, fit.Height * Factor, File);
    } catch (const vips::VError& e) {
      const std::string text = e.what();
      vips_error_clear();
      if (text.find("remature end") != std::string::npos)
        throw EPackError(Fill(Tr("{}: damaged picture (its data ends early)"), {File}));
    }
  }
  auto [img, fit] = Thumbnail(File, Src, Factor, VIPS_FAIL_ON_ERROR, Area);
  return ToRgba(img, fit.Width * Factor, fit.Height * Factor, File);
}

}  // namespace

TRgbaImage LoadFittedPicture(const std::string& File, TPictureArea Area) {
  try {
    return Fitted(File, OpenSource(File), 1, Area);
  } catch (const vips::VError& e) {
    throw EPackError(File + ": " + VipsReason(e));
  }
}

TFittedPair LoadFittedPictures(const std::string& File, TPictureArea Area) {
  try {
    // Each from the file itself: the usual size stays exactly what it always was, and the double has
    // the photo's detail, not the usual picture's.
    const TSource src = OpenSource(File);
    return {Fitted(File, src, 1, Area), Fitted(File, src, 2, Area)};
  } catch (const vips::VError& e) {
    throw EPackError(File + ": " + VipsReason(e));
  }
}
