// An application object on the headless backend for one benchmark, and the plain pixel work that the
// floors are made of.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/Forms.h"

struct TBenchApp {
  TBenchApp() {
    auto backend = std::make_unique<THeadlessBackend>();
    Backend = backend.get();
    App = std::make_unique<TApplication>(std::move(backend));
  }
  THeadlessBackend* Backend;
  std::unique_ptr<TApplication> App;
};

// Copies a W x H block of pixels (rows Stride apart in the destination) with one memcpy per row.
inline void CopyBlock(uint32_t* Dst, int32_t DstStride, const uint32_t* Src, int32_t W, int32_t H) {
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(Dst + static_cast<int64_t>(y) * DstStride, Src + static_cast<int64_t>(y) * W,
                static_cast<size_t>(W) * sizeof(uint32_t));
}

// The size of one picture button of the main window.
constexpr int kButtonW = 236;
constexpr int kButtonH = 196;
