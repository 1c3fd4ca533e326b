/*
 * Reuses the inputs in turn: 3 inputs give sources 0, 1, 2, 0.
 */
#include "pack/PictureSet.h"

#include <algorithm>

TSetPlan PlanSet(int InputCount) {
  TSetPlan p;
  p.Used = std::clamp(InputCount, 1, kSetPictures);
  for (int i = 0; i < kSetPictures; ++i) p.Source[i] = i % p.Used;
  return p;
}
