// Which input becomes which of the board's twenty pictures.
#pragma once

#include <array>

inline constexpr int kSetSize = 20;

struct TSetPlan {
  int Used = 0;                      // inputs that make it into the set: the first ones, at most twenty
  std::array<int, kSetSize> Source{};  // input index for 1.bmp to 20.bmp
};

// InputCount is at least 1. Fewer than twenty inputs repeat in order to fill the set.
TSetPlan PlanSet(int InputCount);
