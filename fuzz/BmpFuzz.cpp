// libFuzzer target: the bitmap decoder on bytes in memory, and a set of pictures loaded from a file under
// a small memory budget. Any input must give a picture or the loader's error; a crash, a sanitizer report,
// another exception or a budget that does not balance is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpDecoder.h"
#include "platform/graphics/PixelMemory.h"
#include "platform/system/SysUtils.h"

namespace {

// Large enough for any picture the inputs can fill, small enough that a few claimed giants pass it.
constexpr uint64_t kBudget = uint64_t{96} << 20;
// Pictures decoded into heap memory by the whole-file path; bigger ones are only checked, not decoded
// there, so that the run stays fast (the file path below decodes them into mapped memory).
constexpr int64_t kHeapPixels = int64_t{1} << 22;

void Check(bool Ok) {
  if (!Ok) std::abort();
}

void DecodeInMemory(const uint8_t* Data, size_t Size) {
  try {
    TBmpMemoryInput input(Data, Size);
    TBmpDecoder decoder(input);
    Check(decoder.Width() > 0 && decoder.Height() > 0);
    const int64_t pixels = int64_t{decoder.Width()} * decoder.Height();
    Check(pixels <= kMaxBitmapPixels);
    if (pixels > kHeapPixels) return;
    std::vector<uint32_t> out(static_cast<size_t>(pixels), 0);
    decoder.Decode(out.data());
    for (const uint32_t p : out) Check(p <= 0xFFFFFF);
  } catch (const EInvalidGraphic&) {
  }
}

// The input as a file in memory, loaded as three pictures of a set, as a board loads its folder.
void LoadSet(const uint8_t* Data, size_t Size) {
  static const int fd = memfd_create("picture", MFD_CLOEXEC);
  Check(fd >= 0);
  Check(ftruncate(fd, 0) == 0);
  Check(pwrite(fd, Data, Size, 0) == static_cast<ssize_t>(Size));
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  {
    TBitmap set[3];
    uint64_t charged = 0;
    for (TBitmap& b : set) {
      try {
        b.LoadFromFile(path);
        Check(!b.Empty());
      } catch (const EInvalidGraphic&) {
      } catch (const EOutOfResources&) {
      }
      charged += b.BudgetBytes();
    }
    Check(PixelBudgetInUse() == charged);
  }
  Check(PixelBudgetInUse() == 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetPixelBudget(kBudget);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  DecodeInMemory(Data, Size);
  LoadSet(Data, Size);
  return 0;
}
