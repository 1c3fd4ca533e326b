#include "platform/graphics/PageMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/graphics/PixelMemory.h"

void* MapPages(size_t Bytes) {
  void* base = mmap(nullptr, Bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

void UnmapPages(void* Base, size_t Bytes) { munmap(Base, Bytes); }

void AdvisePages(void* Start, size_t Bytes, bool WrittenWhole) {
  madvise(Start, Bytes, WrittenWhole ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}

namespace {

// A number from a "Name:   123 kB" line of /proc/meminfo, in bytes.
uint64_t MemInfoField(const std::string& Name) {
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == Name + ":") return value * 1024;
  }
  return 0;
}

// A file of this program's cgroup (v2) holding a byte count; 0 when absent or "max".
uint64_t CgroupBytes(const char* Name) {
  std::ifstream self("/proc/self/cgroup");
  std::string line;
  std::string path;
  while (std::getline(self, line))
    if (line.rfind("0::", 0) == 0) path = line.substr(3);
  if (path.empty()) return 0;
  std::ifstream in("/sys/fs/cgroup" + path + "/" + Name);
  uint64_t value = 0;
  if (!(in >> value)) return 0;
  return value;
}

}  // namespace

uint64_t AvailableMemory() {
  uint64_t available = MemInfoField("MemAvailable");
  const uint64_t limit = CgroupBytes("memory.max");
  if (limit != 0) {
    const uint64_t used = CgroupBytes("memory.current");
    const uint64_t room = limit > used ? limit - used : 0;
    available = available == 0 ? room : std::min(available, room);
  }
  return available;
}
