/*
 * Checks how PlanSet spreads a number of input pictures over the fixed places of a set, comparing
 * both the count used and the input index chosen for each place.
 */
#include "pack/PictureSet.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(PictureSet, AlwaysTwentyFewerRepeatInOrderMoreAreCut) {
  using TSources = std::array<int, kSetPictures>;
  struct TCase {
    int Inputs;
    int Used;
    TSources Sources;
  };
  // With 3 inputs, place i takes input i % 3, so the last place, 19, gets 1.
  const TCase cases[] = {
      {1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {3, 3, {0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}},
      {7, 7, {0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5}},
      {19, 19, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0}},
      {20, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {25, 20, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Inputs);
    TSetPlan p = PlanSet(c.Inputs);
    EXPECT_EQ(p.Used, c.Used);
    EXPECT_EQ(p.Source, c.Sources);
  }
}

}  // namespace
