// Memory for pixel arrays, and the allowance that all pictures loaded from files share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A block of 32-bit pixels. Large blocks come straight from the kernel: they start out zero without being
// written, so pixels a picture never sets cost no memory, and blocks that are written whole sit in huge
// pages where the kernel allows it.
class TPixelBuffer {
 public:
  enum TFill : uint8_t {
    pfZeroed,      // every pixel starts at 0
    pfWrittenNext  // the caller writes every pixel before reading any
  };

  TPixelBuffer() = default;
  // Raises EOutOfResources when the memory cannot be had.
  TPixelBuffer(size_t Count, TFill Fill);
  ~TPixelBuffer();
  TPixelBuffer(TPixelBuffer&& Other) noexcept;
  TPixelBuffer& operator=(TPixelBuffer&& Other) noexcept;
  TPixelBuffer(const TPixelBuffer&) = delete;
  TPixelBuffer& operator=(const TPixelBuffer&) = delete;

  uint32_t* Data() { return FData; }
  const uint32_t* Data() const { return FData; }
  size_t Size() const { return FCount; }
  // True when the block came from the kernel rather than the heap.
  bool Mapped() const { return FMapBytes != 0; }

  // Blocks from this size on are mapped rather than taken from the heap.
  static constexpr size_t MapFromBytes = size_t{1} << 20;
  // Bytes of all mapped blocks alive now (address space, not memory in use).
  static uint64_t MappedBytes();

 private:
  void Release() noexcept;

  uint32_t* FData = nullptr;
  size_t FCount = 0;
  void* FMapBase = nullptr;  // what munmap takes back: the block may start later, at a huge-page boundary
  size_t FMapBytes = 0;
};

// A share of the pixel allowance, given back when it is destroyed.
class TPixelCharge {
 public:
  TPixelCharge() = default;
  ~TPixelCharge();
  TPixelCharge(TPixelCharge&& Other) noexcept;
  TPixelCharge& operator=(TPixelCharge&& Other) noexcept;
  TPixelCharge(const TPixelCharge&) = delete;
  TPixelCharge& operator=(const TPixelCharge&) = delete;

  // Takes Bytes of the allowance for the picture called What; raises EOutOfResources, saying what it needs
  // and what is left, when they are not there.
  static TPixelCharge Take(uint64_t Bytes, const std::string& What);
  uint64_t Bytes() const { return FBytes; }

 private:
  uint64_t FBytes = 0;
};

// The pixel memory all pictures loaded from files may take together: the smaller of 2 GiB and half of the
// memory available when it is first asked for.
uint64_t PixelBudget();
// For tests and embedders; 0 goes back to the default.
void SetPixelBudget(uint64_t Bytes);
uint64_t PixelBudgetInUse();

// The memory the system could still give this program, in bytes (free memory plus what it can reclaim,
// within the limit of the program's control group); 0 when it cannot tell.
uint64_t AvailableMemory();
