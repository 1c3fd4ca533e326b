#include "platform/graphics/PageMemory.h"

#include <windows.h>

#include "platform/graphics/PixelMemory.h"

void* MapPages(size_t Bytes) { return VirtualAlloc(nullptr, Bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void UnmapPages(void* Base, size_t) { VirtualFree(Base, 0, MEM_RELEASE); }

// Large pages need a privilege a family's account does not have; small pages are what there is.
void AdvisePages(void*, size_t, bool) {}

uint64_t AvailableMemory() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}
