// Loading pictures from files: the memory budget all pictures share, refusing before reading or allocating
// anything large, and pixels decoded in place into mapped memory.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/BmpFile.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/system/SysUtils.h"
#include "ProcessProbes.h"
#include "support/Environment.h"

namespace {

using namespace bmptest;

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;

class PictureFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    FDir = testenv::NewTempFolder("pb-pictures").string();
  }
  void TearDown() override {
    SetPixelBudget(0);
    std::filesystem::remove_all(FDir);
  }

  std::string Write(const std::string& Name, const TBytes& Bytes) {
    const std::string path = FDir + "/" + Name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                                static_cast<std::streamsize>(Bytes.size()));
    return path;
  }

  // A file of Size bytes that starts with Head and holds nothing on disk after it.
  std::string WriteSparse(const std::string& Name, const TBytes& Head, uint64_t Size) {
    const std::string path = Write(Name, Head);
    std::filesystem::resize_file(path, Size);
    return path;
  }

  std::string FDir;
};

// A 24-bit picture header whose pixels are not in the file.
TBytes Header24(int32_t Width, int32_t Height) { return TBmpFile{.Width = Width, .Height = Height}.Bytes(); }

// An RLE8 picture of that size whose stream holds only the end-of-bitmap mark: nothing is ever drawn.
TBytes EmptyRle8(int32_t Width, int32_t Height) {
  return TBmpFile{.Width = Width, .Height = Height, .BitCount = 8, .Compression = BiRle8,
                  .Palette = TPixels(256, 0x102030), .Pixels = {0, 1}}
      .Bytes();
}

TBytes Cut(TBytes Bytes, size_t Length) {
  Bytes.resize(Length);
  return Bytes;
}

struct TBudgetCase {
  const char* Name;
  uint64_t Budget;
  int Pictures;  // each 256 x 256 pixels, 256 KiB
  int Loaded;    // how many fit
  const char* Message;  // for the first that does not, after the picture's quoted path
};

TEST_F(PictureFilesTest, PicturesTogetherStayWithinTheBudget) {
  const TBudgetCase cases[] = {
      {"all fit exactly", 20 * 256 * KiB, 20, 20, nullptr},
      {"the twentieth tips it", 19 * 256 * KiB + 100 * KiB, 20, 19,
       ": it needs 256 KiB, and only 100 KiB of the 4.8 MiB all pictures together may take are left."},
      {"one picture over it", 200 * KiB, 1, 0, ": it needs 256 KiB, more than the 200 KiB all pictures together may take."},
      {"a budget in MiB", 3 * MiB + 100 * KiB, 13, 12,
       ": it needs 256 KiB, and only 100 KiB of the 3 MiB all pictures together may take are left."},
      {"nothing left", 2 * MiB, 9, 8, ": it needs 256 KiB, and the 2 MiB all pictures together may take are taken."},
  };
  const std::string file = Write("p.bmp", TBmpFile{.Width = 256, .Height = 256, .Pixels = TBytes(256 * 256 * 3, 7)}.Bytes());
  for (const TBudgetCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetPixelBudget(c.Budget);
    std::vector<std::unique_ptr<TBitmap>> board;
    std::string message;
    for (int n = 0; n < c.Pictures; ++n) {
      auto b = std::make_unique<TBitmap>();
      b->SetSize(3, 3);
      try {
        b->LoadFromFile(file);
      } catch (const EOutOfResources& e) {
        message = e.Message();
        // Refused pictures are unchanged and hold nothing of the budget.
        EXPECT_EQ(b->Width(), 3);
        EXPECT_EQ(b->BudgetBytes(), 0u);
        break;
      }
      EXPECT_EQ(b->BudgetBytes(), 256 * 256 * 4u);
      board.push_back(std::move(b));
    }
    EXPECT_EQ(static_cast<int>(board.size()), c.Loaded);
    EXPECT_EQ(PixelBudgetInUse(), board.size() * 256 * 256 * 4);
    if (c.Message)
      EXPECT_EQ(message, "Not enough memory for the picture \"" + file + "\"" + c.Message);
    else
      EXPECT_EQ(message, "");
    board.clear();
    EXPECT_EQ(PixelBudgetInUse(), 0u) << "pictures give their share back when they go";
  }
}

TEST_F(PictureFilesTest, MessageGivesLargeNeedsInMiBRoundedUp) {
  SetPixelBudget(100 * MiB);
  const std::string file = WriteSparse("big.bmp", Header24(8192, 8192), 8192 * 8192 * 3 + 54);
  TBitmap b;
  try {
    b.LoadFromFile(file);
    FAIL() << "loaded";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough memory for the picture \"" + file +
                               "\": it needs 256 MiB, more than the 100 MiB all pictures together may take.");
  }
  SetPixelBudget(4000 * 3000 * 4);
  const std::string camera = WriteSparse("camera.bmp", Header24(4000, 3001), 4000 * 3001 * 3 + 54);
  try {
    b.LoadFromFile(camera);
    FAIL() << "loaded";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Not enough memory for the picture \"" + camera +
                               "\": it needs 45.8 MiB, more than the 45.7 MiB all pictures together may take.");
  }
}

TEST_F(PictureFilesTest, ReplacedAndCopiedPicturesAreCountedOnce) {
  SetPixelBudget(3 * 256 * 256 * 4);
  const std::string file = Write("p.bmp", TBmpFile{.Width = 256, .Height = 256, .Pixels = TBytes(256 * 256 * 3, 7)}.Bytes());
  TBitmap a, b, c;
  a.LoadFromFile(file);
  a.LoadFromFile(file);  // the old pixels give their share back
  EXPECT_EQ(PixelBudgetInUse(), 256 * 256 * 4u);
  b.Assign(&a);  // a copy of a picture is a picture too
  EXPECT_EQ(PixelBudgetInUse(), 2 * 256 * 256 * 4u);
  b.SetSize(10, 10);  // drawn by the program from then on
  EXPECT_EQ(PixelBudgetInUse(), 256 * 256 * 4u);
  c.Assign(&a);
  b.Assign(&a);
  EXPECT_THROW(b.Assign(&a), EOutOfResources);  // would be a fourth
  EXPECT_EQ(b.Width(), 256);
  c.Assign(nullptr);
  EXPECT_EQ(PixelBudgetInUse(), 2 * 256 * 256 * 4u);
}

TEST_F(PictureFilesTest, DefaultBudgetIsHalfTheAvailableMemoryAtMost2GiB) {
  const uint64_t available = AvailableMemory();
  ASSERT_GT(available, 0u);
  // Worked out once, at the first picture: free memory may have moved a little since.
  const uint64_t expected = std::min<uint64_t>(uint64_t{2} << 30, available / 2);
  EXPECT_LE(PixelBudget(), uint64_t{2} << 30);
  EXPECT_NEAR(static_cast<double>(PixelBudget()), static_cast<double>(expected), 0.1 * static_cast<double>(expected));
}

// Twenty hostile pictures: 1 KB files that claim 8192 x 8192 pixels and draw none.
TEST_F(PictureFilesTest, CompressedPicturesThatDrawLittleCostLittleMemory) {
  SetPixelBudget(uint64_t{20} * 256 * MiB);
  const std::string file = Write("hostile.bmp", EmptyRle8(8192, 8192));
  std::vector<std::unique_ptr<TBitmap>> board;
  size_t resident = 0;
  for (int n = 0; n < 20; ++n) {
    board.push_back(std::make_unique<TBitmap>());
    board.back()->LoadFromFile(file);
    ASSERT_EQ(board.back()->Width(), 8192);
    resident += ResidentPages(board.back()->Bits(), 256 * MiB);
  }
  EXPECT_LE(resident * PageSize(), 4 * MiB);
  // And what is read is black, as it should be.
  EXPECT_EQ(board.back()->Canvas()->Pixels(8191, 8191), 0);
  EXPECT_EQ(board.front()->Canvas()->Pixels(0, 0), 0);
}

TEST_F(PictureFilesTest, RefusesFromTheFileSizeWithoutReadingIt) {
  const uint64_t mapped = TPixelBuffer::MappedBytes();
  const std::string huge = WriteSparse("huge.bmp", Header24(30000, 20000), uint64_t{2} << 30);
  const std::optional<uint64_t> before = BytesRead();
  TBitmap b;
  try {
    b.LoadFromFile(huge);
    FAIL() << "a 2 GiB file loaded";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("too large"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find(huge), std::string::npos) << e.Message();
  }
  if (before) {
    EXPECT_LT(*BytesRead() - *before, 64 * KiB);
  } else {
    std::printf("this system does not count the bytes a process reads: only the refusal was checked\n");
  }
  EXPECT_EQ(TPixelBuffer::MappedBytes(), mapped);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
// In a child of the test: loads File with 16 MiB of address space left; exits 3 with the message when the
// memory is refused.
[[noreturn]] void LoadWithLittleAddressSpaceLeft(const std::string& File) {
  std::ifstream status("/proc/self/status");
  std::string key;
  uint64_t kib = 0;
  while (status >> key && key != "VmSize:") status.ignore(256, '\n');
  status >> kib;
  const rlimit limit{kib * KiB + 16 * MiB, kib * KiB + 16 * MiB};
  setrlimit(RLIMIT_AS, &limit);
  TBitmap b;
  try {
    b.LoadFromFile(File);
  } catch (const EOutOfResources& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    std::exit(3);
  }
  std::exit(0);
}
#endif

// Within the budget, but the system has no more to give (a limit on the address space, as a parent or a
// school's session may set): the message says which picture.
TEST_F(PictureFilesTest, MemoryTheSystemRefusesIsNamedWithThePicture) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than any limit allows";
#elif defined(_WIN32)
  GTEST_SKIP() << "a limit on one process's address space is a posix rlimit";
#else
  const std::string file = WriteSparse("large.bmp", Header24(4096, 4096), 4096 * 4096 * 3 + 54);
  EXPECT_EXIT(LoadWithLittleAddressSpaceLeft(file), testing::ExitedWithCode(3),
              "Not enough memory for the picture \".*large.bmp\": its 4096 x 4096 pixels");
#endif
}

// Files small enough to be read, refused after reading their headers only and before any pixel memory.
TEST_F(PictureFilesTest, RefusesFromTheHeadersBeforeAllocating) {
  SetPixelBudget(64 * MiB);
  struct {
    const char* Name;
    std::string Path;
    const char* Says;
  } rows[] = {
      {"over the budget", WriteSparse("big.bmp", Header24(8192, 8192), 8192 * 8192 * 3 + 54), "Not enough memory"},
      {"pixels missing", WriteSparse("cut.bmp", Header24(4096, 4096), 4096 * 4096), "truncated"},
      {"compressed stream cut", Write("rle.bmp", Cut(EmptyRle8(4096, 4096), EmptyRle8(4096, 4096).size() - 1)),
       "truncated"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Name);
    const uint64_t mapped = TPixelBuffer::MappedBytes();
    const std::optional<uint64_t> before = BytesRead();
    TBitmap b;
    try {
      b.LoadFromFile(r.Path);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(r.Says), std::string::npos) << e.Message();
    }
    if (before) {
    EXPECT_LT(*BytesRead() - *before, 64 * KiB);
  } else {
    std::printf("this system does not count the bytes a process reads: only the refusal was checked\n");
  }
    EXPECT_EQ(TPixelBuffer::MappedBytes(), mapped);
    EXPECT_EQ(PixelBudgetInUse(), 0u);
  }
}

// An RLE stream with runs, absolute runs, deltas and row ends, the last row filled without an end mark.
TBytes RleStream(std::mt19937& Rng, int32_t Width, int32_t Height, bool Rle4) {
  TBytes s;
  for (int32_t y = 0; y < Height; ++y) {
    int32_t x = 0;
    while (x < Width) {
      const int32_t left = Width - x;
      const uint32_t kind = Rng() % 8;
      if (kind == 0 && y + 1 < Height && left > 4) {  // a delta: skipped pixels stay black
        s.insert(s.end(), {0, 2, 3, 0});
        x += 3;
      } else if (kind < 4) {
        const auto n = static_cast<uint8_t>(std::min<int32_t>(left, 1 + static_cast<int32_t>(Rng() % 40)));
        s.push_back(n);
        s.push_back(static_cast<uint8_t>(Rng()));
        x += n;
      } else {
        const auto n = static_cast<uint8_t>(std::min<int32_t>(left, 3 + static_cast<int32_t>(Rng() % 30)));
        if (n < 3) continue;
        s.push_back(0);
        s.push_back(n);
        const size_t bytes = Rle4 ? (n + 1u) / 2 : n;
        for (size_t i = 0; i < bytes; ++i) s.push_back(static_cast<uint8_t>(Rng()));
        if (bytes & 1) s.push_back(0);
        x += n;
      }
    }
    if (y + 1 < Height) s.insert(s.end(), {0, 0});
  }
  return s;
}

TBytes RandomBytes(std::mt19937& Rng, size_t N) {
  TBytes b(N);
  for (auto& v : b) v = static_cast<uint8_t>(Rng());
  return b;
}

TPixels RandomPalette(std::mt19937& Rng, size_t N) {
  TPixels p(N);
  for (auto& v : p) v = Rng() & 0xFFFFFF;
  return p;
}

// Every kind of bitmap the decoder reads, at a size whose pixels go to mapped memory.
TEST_F(PictureFilesTest, MappedPixelsAreThoseOfTheWholeFileDecodedInMemory) {
  std::mt19937 rng(7);
  constexpr int32_t w = 640, h = 480;
  auto rows = [&](int Bpp) { return RandomBytes(rng, static_cast<size_t>((w * Bpp + 31) / 32 * 4) * h); };
  const struct {
    const char* Name;
    TBmpFile File;
  } kinds[] = {
      {"1 bit", {.Width = w, .Height = h, .BitCount = 1, .Palette = RandomPalette(rng, 2), .Pixels = rows(1)}},
      {"2 bits", {.Width = w, .Height = h, .BitCount = 2, .Palette = RandomPalette(rng, 4), .Pixels = rows(2)}},
      {"4 bits", {.Width = w, .Height = h, .BitCount = 4, .Palette = RandomPalette(rng, 16), .Pixels = rows(4)}},
      {"8 bits", {.Width = w, .Height = h, .BitCount = 8, .Palette = RandomPalette(rng, 256), .Pixels = rows(8)}},
      {"8 bits, short palette", {.Width = w, .Height = h, .BitCount = 8, .ClrUsed = 7, .Palette = RandomPalette(rng, 7), .Pixels = rows(8)}},
      {"RLE8", {.Width = w, .Height = h, .BitCount = 8, .Compression = BiRle8, .Palette = RandomPalette(rng, 256),
                .Pixels = RleStream(rng, w, h, false)}},
      {"RLE4", {.Width = w, .Height = h, .BitCount = 4, .Compression = BiRle4, .Palette = RandomPalette(rng, 16),
                .Pixels = RleStream(rng, w, h, true)}},
      {"16 bits 5-5-5", {.Width = w, .Height = h, .BitCount = 16, .Pixels = rows(16)}},
      {"16 bits 5-6-5", {.Width = w, .Height = h, .BitCount = 16, .Compression = BiBitfields,
                         .Masks = {0xF800, 0x07E0, 0x001F}, .Pixels = rows(16)}},
      {"24 bits", {.Width = w, .Height = h, .Pixels = rows(24)}},
      {"24 bits, top-down", {.Width = w, .Height = -h, .Pixels = rows(24)}},
      {"24 bits, odd width, no last padding", {.Width = 641, .Height = h, .Pixels = Cut(RandomBytes(rng, 1924 * h), 1924 * h - 1)}},
      {"32 bits", {.Width = w, .Height = h, .BitCount = 32, .Pixels = rows(32)}},
      {"32 bits, V5 masks", {.HeaderSize = 124, .Width = w, .Height = h, .BitCount = 32, .Compression = BiBitfields,
                             .Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF}, .Pixels = rows(32)}},
      {"32 bits, alpha masks", {.Width = w, .Height = h, .BitCount = 32, .Compression = BiAlphaBitfields,
                                .Masks = {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}, .Pixels = rows(32)}},
      {"OS/2 1.x, 24 bits", {.HeaderSize = 12, .Width = w, .Height = h, .Pixels = rows(24)}},
      {"OS/2 1.x, 8 bits", {.HeaderSize = 12, .Width = w, .Height = h, .BitCount = 8, .Palette = RandomPalette(rng, 256),
                            .Pixels = rows(8)}},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Name);
    const TBytes bytes = k.File.Bytes();
    const TDecodedBitmap expected = DecodeBmp(bytes.data(), bytes.size());
    TBitmap fromFile, fromBytes;
    fromFile.LoadFromFile(Write("k.bmp", bytes));
    fromBytes.LoadFromBytes(std::string(bytes.begin(), bytes.end()));
    for (const TBitmap* b : {&fromFile, &fromBytes}) {
      ASSERT_EQ(b->Width(), expected.Width);
      ASSERT_EQ(b->Height(), expected.Height);
      // Mapped memory starts on a huge-page boundary; heap memory does not.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(b->Bits()) % (2 * MiB), 0u);
      EXPECT_TRUE(std::equal(expected.Pixels.begin(), expected.Pixels.end(), b->Bits()));
    }
  }
}

}  // namespace
