#include "platform/graphics/PixelMemory.h"

#include "platform/graphics/PageMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kBudgetCap = uint64_t{2} << 30;

[[noreturn]] void NoMemory(size_t Count) {
  throw EOutOfResources(Fill(Tr("Not enough memory for {} pixels."), {IntToStr(static_cast<int64_t>(Count))}));
}

// In KiB below 1 MiB, else in MiB to a tenth; a need is rounded up, what is left or allowed down, so
// that the text never suggests that a picture would fit.
std::string MemoryText(uint64_t Bytes, bool Up) {
  if (Bytes < kMiB) return IntToStr(static_cast<int64_t>((Bytes + (Up ? 1023 : 0)) / 1024)) + " KiB";
  const uint64_t tenths = (Bytes * 10 + (Up ? kMiB - 1 : 0)) / kMiB;
  const std::string whole = IntToStr(static_cast<int64_t>(tenths / 10));
  return (tenths % 10 == 0 ? whole : whole + "." + IntToStr(static_cast<int64_t>(tenths % 10))) + " MiB";
}

std::atomic<uint64_t> gMapped{0};
std::atomic<uint64_t> gBudgetSet{0};
std::atomic<uint64_t> gInUse{0};

uint64_t DefaultBudget() {
  static const uint64_t budget = [] {
    const uint64_t available = AvailableMemory();
    return available == 0 ? kBudgetCap : std::min(kBudgetCap, available / 2);
  }();
  return budget;
}

}  // namespace

TPixelBuffer::TPixelBuffer(size_t Count, TFill Fill) {
  if (Count == 0) return;
  if (Count > SIZE_MAX / 4 - kHugePage) NoMemory(Count);
  const size_t bytes = Count * 4;
  if (bytes < MapFromBytes) {
    void* p = Fill == pfZeroed ? std::calloc(Count, 4) : std::malloc(bytes);
    if (!p) NoMemory(Count);
    FData = static_cast<uint32_t*>(p);
    FCount = Count;
    return;
  }
  // Mapped a huge page longer than needed, so that the block can start on a huge-page boundary.
  const size_t mapBytes = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
  void* base = MapPages(mapBytes);
  if (base == nullptr) NoMemory(Count);
  const auto addr = reinterpret_cast<uintptr_t>(base);
  const uintptr_t aligned = (addr + kHugePage - 1) / kHugePage * kHugePage;
  FMapBase = base;
  FMapBytes = mapBytes;
  gMapped.fetch_add(mapBytes);
  FData = reinterpret_cast<uint32_t*>(aligned);
  FCount = Count;
  // A picture written whole is best in huge pages: a fiftieth of the page faults. One that stays mostly
  // unwritten is best in small ones: a single written pixel would otherwise bring in 2 MiB. Either is
  // only advice; the pixels are the same without it.
  AdvisePages(FData, (bytes + kHugePage - 1) / kHugePage * kHugePage, Fill == pfWrittenNext);
}

TPixelBuffer::~TPixelBuffer() { Release(); }

uint64_t TPixelBuffer::MappedBytes() { return gMapped.load(); }

TPixelBuffer::TPixelBuffer(TPixelBuffer&& Other) noexcept
    : FData(std::exchange(Other.FData, nullptr)),
      FCount(std::exchange(Other.FCount, 0)),
      FMapBase(std::exchange(Other.FMapBase, nullptr)),
      FMapBytes(std::exchange(Other.FMapBytes, 0)) {}

TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer&& Other) noexcept {
  if (this != &Other) {
    Release();
    FData = std::exchange(Other.FData, nullptr);
    FCount = std::exchange(Other.FCount, 0);
    FMapBase = std::exchange(Other.FMapBase, nullptr);
    FMapBytes = std::exchange(Other.FMapBytes, 0);
  }
  return *this;
}

void TPixelBuffer::Release() noexcept {
  if (FMapBytes != 0) {
    UnmapPages(FMapBase, FMapBytes);
    gMapped.fetch_sub(FMapBytes);
  } else {
    std::free(FData);
  }
  FData = nullptr;
  FCount = 0;
  FMapBase = nullptr;
  FMapBytes = 0;
}

TPixelCharge::~TPixelCharge() { gInUse.fetch_sub(FBytes); }

TPixelCharge::TPixelCharge(TPixelCharge&& Other) noexcept : FBytes(std::exchange(Other.FBytes, 0)) {}

TPixelCharge& TPixelCharge::operator=(TPixelCharge&& Other) noexcept {
  if (this != &Other) {
    gInUse.fetch_sub(FBytes);
    FBytes = std::exchange(Other.FBytes, 0);
  }
  return *this;
}

TPixelCharge TPixelCharge::Take(uint64_t Bytes, const std::string& What) {
  const uint64_t budget = PixelBudget();
  uint64_t used = gInUse.load();
  for (;;) {
    if (Bytes > budget || used > budget - Bytes) {
      const std::string need = MemoryText(Bytes, true), all = MemoryText(budget, false);
      if (Bytes > budget)
        throw EOutOfResources(Fill(
            Tr("Not enough memory for the picture {}: it needs {}, more than the {} all pictures together may take."),
            {What, need, all}));
      if (budget - used < 1024)
        throw EOutOfResources(Fill(
            Tr("Not enough memory for the picture {}: it needs {}, and the {} all pictures together may take are taken."),
            {What, need, all}));
      throw EOutOfResources(Fill(Tr("Not enough memory for the picture {}: it needs {}, and only {} of the {} all "
                                    "pictures together may take are left."),
                                 {What, need, MemoryText(budget - used, false), all}));
    }
    if (gInUse.compare_exchange_weak(used, used + Bytes)) break;
  }
  TPixelCharge charge;
  charge.FBytes = Bytes;
  return charge;
}

uint64_t PixelBudget() {
  const uint64_t set = gBudgetSet.load();
  return set != 0 ? set : DefaultBudget();
}

void SetPixelBudget(uint64_t Bytes) { gBudgetSet.store(Bytes); }

uint64_t PixelBudgetInUse() { return gInUse.load(); }
