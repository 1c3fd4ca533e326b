#include "platform/graphics/BmpDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics/BmpFile.h"
#include "platform/system/SysUtils.h"

namespace {

using namespace bmptest;

constexpr uint32_t K = 0x000000;
constexpr uint32_t W = 0xFFFFFF;
constexpr uint32_t R = 0xFF0000;
constexpr uint32_t G = 0x00FF00;
constexpr uint32_t B = 0x0000FF;
constexpr uint32_t Grey = 0x808080;

TDecodedBitmap Decode(const TBytes& Bytes) { return DecodeBmp(Bytes.data(), Bytes.size()); }

TBytes ReadFixture(const std::string& Name) {
  const std::string path = std::string(PB_SOURCE_DIR) + "/tests/unit/graphics/fixtures/" + Name;
  std::ifstream in(path, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TVariant {
  std::string Name;
  TBmpFile File;
  int32_t Width;
  int32_t Height;
  TPixels Expected;  // top row first
};

std::vector<TVariant> Variants() {
  std::vector<TVariant> v;
  constexpr uint32_t P = 0x112233;
  constexpr uint32_t Q = 0xFFEEDD;
  const TPixels rgbw = {R, G, B, W};

  // Nine pixels cross a byte boundary; unused bits and the row padding hold garbage.
  v.push_back({"Pal1OddWidth",
               {.Width = 9, .Height = 2, .BitCount = 1, .Palette = {P, Q},
                .Pixels = {0xAA, 0xFF, 0xEE, 0xEE, 0xF0, 0x7F, 0xEE, 0xEE}},
               9, 2, {Q, Q, Q, Q, P, P, P, P, P, Q, P, Q, P, Q, P, Q, P, Q}});
  v.push_back({"Pal2",
               {.Width = 5, .Height = 1, .BitCount = 2, .Palette = rgbw, .Pixels = {0x1B, 0x80, 0, 0}},
               5, 1, {R, G, B, W, B}});
  // Three palette entries: the indices 5 and 15 have no colour and come out black.
  v.push_back({"Pal4ShortPaletteAndOutOfRangeIndex",
               {.Width = 3, .Height = 2, .BitCount = 4, .ClrUsed = 3, .Palette = {R, G, B},
                .Pixels = {0x01, 0x2F, 0, 0, 0x25, 0xF0, 0, 0}},
               3, 2, {B, K, K, R, G, B}});
  v.push_back({"Pal8RowPadding",
               {.Width = 3, .Height = 2, .BitCount = 8, .ClrUsed = 4, .Palette = {K, R, G, B},
                .Pixels = {1, 2, 3, 0xCC, 3, 3, 0, 0xCC}},
               3, 2, {B, B, K, R, G, B}});
  // 256 entries promised, two written before the pixels start: the rest are black.
  v.push_back({"Pal8PaletteCutShortByOffBits",
               {.Width = 3, .Height = 1, .BitCount = 8, .Palette = {R, G}, .Pixels = {1, 0, 2, 0}},
               3, 1, {G, R, K}});
  // A palette longer than the depth can index: the pixels still follow all of it.
  v.push_back({"Pal1ClrUsedBeyondDepthOffBitsZero",
               {.Width = 2, .Height = 1, .BitCount = 1, .ClrUsed = 4, .Palette = {R, G, B, W},
                .Pixels = {0x40, 0, 0, 0}, .OffBits = 0},
               2, 1, {R, G}});
  // Top bit set in the first pixel is not part of any 5-5-5 channel.
  v.push_back({"Rgb16Default555",
               {.Width = 3, .Height = 1, .BitCount = 16, .Pixels = {0x1F, 0x80, 0xFF, 0x7F, 0x10, 0x42, 0, 0}},
               3, 1, {B, W, 0x848484}});
  v.push_back({"Rgb16Bitfields565",
               {.Width = 2, .Height = 2, .BitCount = 16, .Compression = BiBitfields,
                .Masks = {0xF800, 0x07E0, 0x001F}, .Pixels = {0x00, 0xF8, 0xE0, 0x07, 0x20, 0x00, 0x10, 0x84}},
               2, 2, {0x000400, 0x848284, R, G}});
  // With no pixel offset the pixels follow the masks.
  v.push_back({"Rgb16Bitfields444OffBitsZero",
               {.Width = 1, .Height = 1, .BitCount = 16, .Compression = BiBitfields,
                .Masks = {0x0F00, 0x00F0, 0x000F}, .Pixels = {0x8F, 0x0F, 0, 0}, .OffBits = 0},
               1, 1, {0xFF88FF}});
  const TBytes rgb24 = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0,
                        0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0, 0, 0};
  v.push_back({"Rgb24", {.Width = 3, .Height = 2, .Pixels = rgb24}, 3, 2, {0x123456, W, K, R, G, B}});
  v.push_back({"Rgb24TopDown", {.Width = 3, .Height = -2, .Pixels = rgb24}, 3, 2, {R, G, B, 0x123456, W, K}});
  v.push_back({"Rgb24LastRowPaddingMissing",
               {.Width = 1, .Height = 2, .Pixels = {0xFF, 0, 0, 0, 0, 0xFF, 0}},
               1, 2, {G, B}});
  // The bogus image size is only a hint and is ignored.
  v.push_back({"Rgb24BogusSizeImagePlanesZero",
               {.Width = 1, .Height = 1, .Planes = 0, .SizeImage = 0xFFFFFFFF, .Pixels = {1, 2, 3, 0}},
               1, 1, {0x030201}});
  v.push_back({"Rgb24OptionalPaletteOffBitsZero",
               {.Width = 1, .Height = 1, .ClrUsed = 2, .Palette = {R, G}, .Pixels = {1, 2, 3, 0}, .OffBits = 0},
               1, 1, {0x030201}});
  v.push_back({"OffBitsInsideHeaderFallsBack",
               {.Width = 1, .Height = 1, .Pixels = {1, 2, 3, 0}, .OffBits = 20}, 1, 1, {0x030201}});
  v.push_back({"OffBitsSkipsGap",
               {.Width = 1, .Height = 1, .Gap = {9, 9, 9, 9, 9}, .Pixels = {1, 2, 3, 0}}, 1, 1, {0x030201}});
  v.push_back({"Rgb32Bgrx",
               {.Width = 2, .Height = 1, .BitCount = 32, .Pixels = {0x56, 0x34, 0x12, 0xFF, 0x00, 0x00, 0xFF, 0x80}},
               2, 1, {0x123456, R}});
  // 10-bit channels lose their low bits; the top two bits are outside every mask.
  v.push_back({"Rgb32Bitfields101010",
               {.Width = 2, .Height = 1, .BitCount = 32, .Compression = BiBitfields,
                .Masks = {0x3FF00000, 0x000FFC00, 0x000003FF},
                .Pixels = {0x01, 0x00, 0xF8, 0x3F, 0xFF, 0xFC, 0x0F, 0xD0}},
               2, 1, {0xFF8000, 0x40FF3F}});
  v.push_back({"Rgb32AlphaBitfieldsReversed",
               {.Width = 1, .Height = 1, .BitCount = 32, .Compression = BiAlphaBitfields,
                .Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}, .Pixels = {0x80, 0x12, 0x34, 0x56}},
               1, 1, {0x123456}});
  // Bottom row: a run, an odd absolute run with its pad byte. Next row: a run, then a delta up and
  // right; a run clipped at the right edge; the top row is never reached. Unwritten pixels are black,
  // not palette colour 0.
  v.push_back({"Rle8",
               {.Width = 6, .Height = 4, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 4,
                .Palette = {Grey, R, G, B},
                .Pixels = {3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 2, 2, 0, 2, 2, 1, 4, 3, 0, 0, 0, 1}},
               6, 4, {K, K, K, K, K, K, K, K, K, K, B, B, G, G, K, K, K, K, R, R, R, G, B, R}});
  v.push_back({"Rle8WithoutEndMark",
               {.Width = 2, .Height = 1, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 2, .Palette = {R, G},
                .Pixels = {2, 1, 0, 0}},
               2, 1, {G, G}});
  // Streams that fill their last row and stop there, with no end-of-line or end-of-bitmap mark after it.
  v.push_back({"Rle8EndsWithLastRow",
               {.Width = 2, .Height = 2, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 3, .Palette = {R, G, B},
                .Pixels = {2, 1, 0, 0, 1, 2, 1, 0}},
               2, 2, {B, R, G, G}});
  v.push_back({"Rle8EndsWithLastRowAndStrayByte",
               {.Width = 2, .Height = 1, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 2, .Palette = {R, G},
                .Pixels = {2, 1, 0}},
               2, 1, {G, G}});
  v.push_back({"Rle4EndsWithLastRow",
               {.Width = 3, .Height = 1, .BitCount = 4, .Compression = BiRle4, .ClrUsed = 3, .Palette = {R, G, B},
                .Pixels = {3, 0x12}},
               3, 1, {G, B, G}});
  // Alternating run; a delta, then a five-nibble absolute run with its pad byte, clipped at the edge;
  // an even absolute run then a run.
  v.push_back({"Rle4",
               {.Width = 5, .Height = 3, .BitCount = 4, .Compression = BiRle4, .ClrUsed = 4,
                .Palette = {Grey, R, G, B},
                .Pixels = {5, 0x12, 0, 0, 0, 2, 1, 0, 0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 0, 3, 0x32, 0x10, 2, 0x20,
                           0, 1}},
               5, 3, {B, G, R, G, Grey, K, R, G, B, R, R, G, R, G, R}});
  TPixels corePalette(16, 0x010203);
  corePalette[0] = R;
  corePalette[1] = G;
  corePalette[2] = B;
  v.push_back({"CoreHeaderPal4",
               {.HeaderSize = 12, .Width = 3, .Height = 1, .BitCount = 4, .Palette = corePalette,
                .Pixels = {0x21, 0x0F, 0, 0}},
               3, 1, {B, G, R}});
  v.push_back({"CoreHeaderRgb24",
               {.HeaderSize = 12, .Width = 1, .Height = 2, .Pixels = {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}},
               1, 2, {R, B}});
  v.push_back({"V4Bitfields565",
               {.HeaderSize = 108, .Width = 2, .Height = 1, .BitCount = 16, .Compression = BiBitfields,
                .Masks = {0xF800, 0x07E0, 0x001F, 0}, .Pixels = {0x00, 0xF8, 0x1F, 0x00}},
               2, 1, {R, B}});
  // Masks in the header count only with bit-field compression.
  v.push_back({"V5Rgb32IgnoresMasks",
               {.HeaderSize = 124, .Width = 1, .Height = -1, .BitCount = 32, .Masks = {0xFF, 0xFF00, 0xFF0000, 0},
                .Pixels = {0x56, 0x34, 0x12, 0}},
               1, 1, {0x123456}});
  v.push_back({"Info52Bitfields",
               {.HeaderSize = 52, .Width = 1, .Height = 1, .BitCount = 32, .Compression = BiBitfields,
                .Masks = {0xFF, 0xFF00, 0xFF0000}, .Pixels = {0x56, 0x34, 0x12, 0}},
               1, 1, {0x563412}});
  v.push_back({"Info56AlphaBitfields",
               {.HeaderSize = 56, .Width = 1, .Height = 1, .BitCount = 16, .Compression = BiAlphaBitfields,
                .Masks = {0x0F00, 0x00F0, 0x000F, 0xF000}, .Pixels = {0xF0, 0xF0, 0, 0}},
               1, 1, {G}});
  v.push_back({"Os2v2Header64Pal8",
               {.HeaderSize = 64, .Width = 2, .Height = 1, .BitCount = 8, .ClrUsed = 2, .Palette = {R, G},
                .Pixels = {1, 0, 0, 0}},
               2, 1, {G, R}});
  v.push_back({"Os2v2Header16Rgb24",
               {.HeaderSize = 16, .Width = 1, .Height = 1, .Pixels = {1, 2, 3, 0}}, 1, 1, {0x030201}});
  return v;
}

void PrintTo(const TVariant& Case, std::ostream* Os) { *Os << Case.Name; }

class BmpDecoderVariantTest : public testing::TestWithParam<TVariant> {};

TEST_P(BmpDecoderVariantTest, DecodesExactPixels) {
  const TVariant& c = GetParam();
  const TDecodedBitmap bmp = Decode(c.File.Bytes());
  EXPECT_EQ(bmp.Width, c.Width);
  EXPECT_EQ(bmp.Height, c.Height);
  EXPECT_EQ(bmp.Pixels, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpDecoderVariantTest, testing::ValuesIn(Variants()),
                         [](const testing::TestParamInfo<TVariant>& Info) { return Info.param.Name; });

// Files written by a third-party converter from one 3 x 2 picture: red, green, blue over white,
// 0x123456, black.
const TPixels kConverterPicture = {R, G, B, W, 0x123456, K};

struct TFixture {
  const char* File;
  TPixels Expected;
};

const std::vector<TFixture>& Fixtures() {
  static const std::vector<TFixture> fixtures = {
      {"bmp_3x2_pal4.bmp", kConverterPicture},
      {"bmp_3x2_rle8.bmp", kConverterPicture},  // its runs cover the row padding too and get clipped
      {"bmp_3x2_v5_rgb24.bmp", kConverterPicture},
      {"bmp_3x2_v5_argb32.bmp", kConverterPicture},
      {"bmp_3x2_v5_rgb565.bmp", {R, G, B, W, 0x103152, K}},
      {"bmp_3x2_mono.bmp", {K, W, K, W, K, K}},
  };
  return fixtures;
}

TEST(BmpDecoderFiles, DecodesFilesFromAnotherEncoder) {
  for (const TFixture& f : Fixtures()) {
    SCOPED_TRACE(f.File);
    const TDecodedBitmap bmp = Decode(ReadFixture(f.File));
    EXPECT_EQ(bmp.Width, 3);
    EXPECT_EQ(bmp.Height, 2);
    EXPECT_EQ(bmp.Pixels, f.Expected);
  }
}

// The fuzz target starts from these: each must be a picture, or the fuzzer would start from refusals.
TEST(BmpDecoderFiles, EverySeedOfTheFuzzCorpusDecodes) {
  const std::filesystem::path folder = std::filesystem::path(PB_SOURCE_DIR) / "fuzz" / "corpus";
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const TBytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NO_THROW(Decode(bytes));
    ++seeds;
  }
  EXPECT_GE(seeds, 19);
}

TBytes Patched(TBytes Bytes, size_t At, uint32_t Value) {
  Put32(Bytes, At, Value);
  return Bytes;
}

TBytes Patched16(TBytes Bytes, size_t At, uint32_t Value) {
  Put16(Bytes, At, Value);
  return Bytes;
}

TBytes Cut(TBytes Bytes, size_t Length) {
  Bytes.resize(Length);
  return Bytes;
}

struct TBadCase {
  std::string Name;
  TBytes Bytes;
  std::string Reason;  // what the message must say after the common prefix
};

std::vector<TBadCase> BadCases() {
  // 2 x 2 at 24 bits: rows of 6 bytes plus 2 bytes of padding.
  const TBytes good = TBmpFile{.Width = 2, .Height = 2, .Pixels = TBytes(16, 0x40)}.Bytes();
  const TBytes rle = TBmpFile{.Width = 2, .Height = 2, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 1,
                              .Palette = {R}, .Pixels = {2, 0, 0, 0, 2, 0, 0, 1}}
                         .Bytes();
  auto rleWith = [](TBytes Stream) {
    return TBmpFile{.Width = 4, .Height = 2, .BitCount = 8, .Compression = BiRle8, .ClrUsed = 1, .Palette = {R},
                    .Pixels = std::move(Stream)}
        .Bytes();
  };
  auto bitfields = [](uint16_t Bpp, uint32_t Red) {
    return TBmpFile{.Width = 1, .Height = 1, .BitCount = Bpp, .Compression = BiBitfields,
                    .Masks = {Red, 0x00F0, 0x000F}, .Pixels = {0, 0, 0, 0}}
        .Bytes();
  };
  const std::string truncated = "the file is truncated";
  const std::string notBitmap = "not a bitmap file";
  TBytes os2Huffman = TBmpFile{.HeaderSize = 64, .Width = 1, .Height = 1, .BitCount = 1, .Compression = 3}.Bytes();
  TBytes topDownRle = Patched(rle, kHeightAt, static_cast<uint32_t>(-2));

  return {
      {"Empty", {}, "the file is empty"},
      {"OneByte", {'B'}, notBitmap},
      {"OtherFormat", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, notBitmap},
      {"LowerCaseMagic", Patched16(good, 0, 'b' | ('m' << 8)), notBitmap},
      {"MagicOnly", {'B', 'M'}, truncated},
      {"FileHeaderOnly", Cut(good, 14), truncated},
      {"InfoHeaderCut", Cut(good, 40), truncated},
      {"HeaderSizeZero", Patched(good, kHeaderSizeAt, 0), "unsupported header size 0"},
      {"HeaderSize13", Patched(good, kHeaderSizeAt, 13), "unsupported header size 13"},
      {"HeaderSize100", Patched(good, kHeaderSizeAt, 100), "unsupported header size 100"},
      {"HeaderSizeHuge", Patched(good, kHeaderSizeAt, 0xFFFFFFFF), "unsupported header size 4294967295"},
      {"HeaderLongerThanFile", Patched(good, kHeaderSizeAt, 124), truncated},
      {"WidthZero", Patched(good, kWidthAt, 0), "the picture size is not valid (0 x 2 pixels)"},
      {"WidthNegative", Patched(good, kWidthAt, static_cast<uint32_t>(-3)),
       "the picture size is not valid (-3 x 2 pixels)"},
      {"HeightZero", Patched(good, kHeightAt, 0), "the picture size is not valid (2 x 0 pixels)"},
      {"HeightMinInt", Patched(good, kHeightAt, 0x80000000), "the picture size is not valid (2 x -2147483648 pixels)"},
      {"TooLarge", Patched(Patched(good, kWidthAt, 40000), kHeightAt, 40000),
       "the picture is too large (40000 x 40000 pixels)"},
      {"TooLargeTopDown", Patched(Patched(good, kWidthAt, 40000), kHeightAt, static_cast<uint32_t>(-40000)),
       "the picture is too large (40000 x 40000 pixels)"},
      {"ProductOverflows32Bits", Patched(Patched(good, kWidthAt, 65536), kHeightAt, 65536),
       "the picture is too large (65536 x 65536 pixels)"},
      {"MaxIntSides", Patched(Patched(good, kWidthAt, 0x7FFFFFFF), kHeightAt, 0x7FFFFFFF),
       "the picture is too large (2147483647 x 2147483647 pixels)"},
      {"OnePixelOverLimit", Patched(Patched(good, kWidthAt, (1u << 26) + 1), kHeightAt, 1),
       "the picture is too large (67108865 x 1 pixels)"},
      // Exactly at the limit the size is accepted, and the missing pixels are noticed before allocating.
      {"AtLimitButTruncated", Patched(Patched(good, kWidthAt, 8192), kHeightAt, 8192), truncated},
      {"BitCountZero", Patched16(good, kBitCountAt, 0), "unsupported bit depth 0"},
      {"BitCount3", Patched16(good, kBitCountAt, 3), "unsupported bit depth 3"},
      {"BitCount64", Patched16(good, kBitCountAt, 64), "unsupported bit depth 64"},
      {"Compression7", Patched(good, kCompressionAt, 7), "unsupported compression 7"},
      {"CompressionHuge", Patched(good, kCompressionAt, 0xFFFFFFFF), "unsupported compression 4294967295"},
      {"Jpeg", Patched(good, kCompressionAt, BiJpeg), "JPEG-compressed bitmaps are not supported"},
      {"Png", Patched(good, kCompressionAt, BiPng), "PNG-compressed bitmaps are not supported"},
      {"Os2Huffman", os2Huffman, "unsupported compression 3 (Huffman 1D)"},
      {"Rle8At4Bits", Patched16(rle, kBitCountAt, 4), "RLE8 compression needs 8 bits per pixel, not 4"},
      {"Rle4At8Bits", Patched(rle, kCompressionAt, BiRle4), "RLE4 compression needs 4 bits per pixel, not 8"},
      {"BitfieldsAt24Bits", Patched(good, kCompressionAt, BiBitfields),
       "colour masks need 16 or 32 bits per pixel, not 24"},
      {"TopDownRle", topDownRle, "a compressed bitmap cannot be top-down"},
      {"MaskWithHole", bitfields(16, 0xF0F0), "the colour masks are not valid"},
      {"MaskWiderThanPixel", bitfields(16, 0x1F0000), "the colour masks are not valid"},
      {"MasksCut", Cut(bitfields(32, 0xFF0000), 14 + 40 + 8), truncated},
      {"PixelsShortByOneByte", Cut(good, good.size() - 3), truncated},
      {"NoPixels", Cut(good, 54), truncated},
      {"OffBitsPastEnd", Patched(good, kOffBitsAt, 0xFFFFFFF0), truncated},
      {"RleNoData", Cut(rle, rle.size() - 8), truncated},
      {"RleStopsBeforeLastRow", rleWith({4, 0, 0, 0}), truncated},
      {"RleAbsoluteRunCut", rleWith({0, 4, 0, 0, 0}), truncated},
      {"RleDeltaCut", rleWith({0, 2, 1}), truncated},
      {"RleHalfPair", rleWith({4, 0, 0, 0, 4}), truncated},
      {"RleLastRowOnePixelShort", rleWith({4, 0, 0, 0, 3, 0}), truncated},
      {"RleLastRowShortByAnAbsoluteRun", rleWith({4, 0, 0, 0, 0, 3, 0, 0, 0, 0}), truncated},
      {"Rle4LastRowOnePixelShort",
       Patched16(Patched(rleWith({4, 0, 0, 0, 3, 0}), kCompressionAt, BiRle4), kBitCountAt, 4), truncated},
  };
}

void PrintTo(const TBadCase& Case, std::ostream* Os) { *Os << Case.Name; }

class BmpDecoderErrorTest : public testing::TestWithParam<TBadCase> {};

TEST_P(BmpDecoderErrorTest, RefusesWithClearMessage) {
  const TBadCase& c = GetParam();
  try {
    Decode(c.Bytes);
    FAIL() << "decoded without an error";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Bitmap image is not valid: " + c.Reason);
  }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpDecoderErrorTest, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<TBadCase>& Info) { return Info.param.Name; });

TEST(BmpDecoderErrors, NullDataIsEmpty) { EXPECT_THROW(DecodeBmp(nullptr, 0), EInvalidGraphic); }

// Every valid file, whole: the generated variants and the converter's files.
std::vector<std::pair<std::string, TBytes>> AllValidFiles() {
  std::vector<std::pair<std::string, TBytes>> files;
  for (const TVariant& v : Variants()) files.emplace_back(v.Name, v.File.Bytes());
  for (const TFixture& f : Fixtures()) files.emplace_back(f.File, ReadFixture(f.File));
  return files;
}

// Either a well-formed picture or EInvalidGraphic; anything else (another exception, a crash, an
// out-of-bounds read under the sanitizer) fails.
std::optional<TDecodedBitmap> DecodeOrRefuse(const TBytes& Bytes) {
  try {
    TDecodedBitmap bmp = Decode(Bytes);
    EXPECT_GT(bmp.Width, 0);
    EXPECT_GT(bmp.Height, 0);
    EXPECT_LE(int64_t{bmp.Width} * bmp.Height, kMaxBitmapPixels);
    EXPECT_EQ(bmp.Pixels.size(), static_cast<size_t>(bmp.Width) * static_cast<size_t>(bmp.Height));
    for (uint32_t p : bmp.Pixels) {
      if (p > 0xFFFFFF) {
        ADD_FAILURE() << "pixel with a high byte: " << std::hex << p;
        break;
      }
    }
    return bmp;
  } catch (const EInvalidGraphic&) {
    return std::nullopt;
  }
}

TEST(BmpDecoderRobustness, TruncatedFilesAreRefusedOrDecodeTheSame) {
  for (const auto& [name, bytes] : AllValidFiles()) {
    SCOPED_TRACE(name);
    const TDecodedBitmap whole = Decode(bytes);
    // A cut can only lose the last row's padding or a trailing end mark, never change a pixel.
    for (size_t len = 0; len < bytes.size(); ++len) {
      const std::optional<TDecodedBitmap> part = DecodeOrRefuse(TBytes(bytes.begin(), bytes.begin() + len));
      if (part) {
        EXPECT_EQ(part->Pixels, whole.Pixels) << "cut at " << len;
        EXPECT_EQ(part->Width, whole.Width) << "cut at " << len;
      }
    }
  }
}

TEST(BmpDecoderRobustness, CorruptedFilesAreRefusedOrDecode) {
  std::mt19937 rng(20240611);  // raw engine output only: the same cases on every standard library
  int decoded = 0;
  int refused = 0;
  for (const auto& [name, bytes] : AllValidFiles()) {
    SCOPED_TRACE(name);
    for (int round = 0; round < 120; ++round) {
      TBytes mutant = bytes;
      const uint32_t flips = 1 + rng() % 4;
      for (uint32_t i = 0; i < flips; ++i) {
        // Aim half the flips at the headers, where a changed byte does the most harm.
        const size_t span = (rng() % 2 == 0) ? std::min<size_t>(mutant.size(), 70) : mutant.size();
        mutant[rng() % span] ^= static_cast<uint8_t>(1 + rng() % 255);
      }
      if (DecodeOrRefuse(mutant))
        ++decoded;
      else
        ++refused;
    }
  }
  // Both outcomes must occur, or the mutations did not exercise the decoder.
  EXPECT_GT(decoded, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
