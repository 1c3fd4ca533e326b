#include "pack/PictureSet.h"

#include <algorithm>

TSetPlan PlanSet(int InputCount) {
  TSetPlan p;
  p.Used = std::clamp(InputCount, 1, kSetSize);
  for (int i = 0; i < kSetSize; ++i) p.Source[i] = i % p.Used;
  return p;
}
