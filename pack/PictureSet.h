// Which input becomes which of the board's twenty pictures.
#pragma once

#include <array>

#include "app/pictures/SetNames.h"


struct TSetPlan {
  int Used = 0;                      // inputs that make it into the set: the first ones, at most twenty
  std::array<int, kSetPictures> Source{};  // input index for 1.bmp to 20.bmp
};

// InputCount is at least 1. Fewer than twenty inputs repeat in order to fill the set.
TSetPlan PlanSet(int InputCount);
