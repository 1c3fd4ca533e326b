#include "../ProcessProbes.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <psapi.h>

#include <vector>

namespace {

uint64_t Counted() {
  IO_COUNTERS io{};
  return GetProcessIoCounters(GetCurrentProcess(), &io) ? io.ReadTransferCount : 0;
}

// Wine answers 0 whatever was read: a read of the program's own first bytes tells.
bool Counts() {
  static const bool counts = [] {
    wchar_t self[MAX_PATH];
    if (!GetModuleFileNameW(nullptr, self, MAX_PATH)) return false;
    HANDLE file = CreateFileW(self, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const uint64_t before = Counted();
    char buffer[4096];
    DWORD got = 0;
    const bool read = ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0;
    CloseHandle(file);
    return read && Counted() > before;
  }();
  return counts;
}

}  // namespace

std::optional<uint64_t> BytesRead() {
  if (!Counts()) return std::nullopt;
  return Counted();
}

size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

size_t ResidentPages(const void* P, uint64_t Bytes) {
  const uintptr_t page = PageSize();
  const auto start = reinterpret_cast<uintptr_t>(P) / page * page;
  const size_t pages = (reinterpret_cast<uintptr_t>(P) + Bytes - start + page - 1) / page;
  std::vector<PSAPI_WORKING_SET_EX_INFORMATION> in(pages);
  for (size_t i = 0; i < pages; ++i) in[i].VirtualAddress = reinterpret_cast<void*>(start + i * page);
  EXPECT_TRUE(QueryWorkingSetEx(GetCurrentProcess(), in.data(), static_cast<DWORD>(pages * sizeof in[0])));
  size_t n = 0;
  for (const auto& p : in) n += p.VirtualAttributes.Valid;
  return n;
}
