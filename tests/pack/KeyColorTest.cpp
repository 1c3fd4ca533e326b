#include "pack/KeyColor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(KeyColor, TakesTheFirstUsualKeyThatThePictureDoesNotUse) {
  struct TCase {
    std::vector<uint32_t> Figure;
    uint32_t Expected;
  };
  const TCase cases[] = {
      {{}, 0xFF00FF},
      {{0x123456, 0xFFFFFF, 0x000000}, 0xFF00FF},
      {{0xFF00FF}, 0x00FF00},
      {{0x00FF00, 0xFF00FF, 0x00FF00}, 0x00FFFF},
      {{0xFF00FF, 0x00FF00, 0x00FFFF}, 0x0000FF},
      {{0xFF00FE, 0x00FF01}, 0xFF00FF},  // near is not equal: keys match exactly
      // All usual keys taken: the walk from magenta, low bits first.
      {{0xFF00FF, 0x00FF00, 0x00FFFF, 0x0000FF}, 0xFF00FE},
      {{0xFF00FF, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FE, 0xFF00FD}, 0xFF00FC},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ChooseKeyColor(c.Figure), c.Expected);
  }
}

TEST(KeyColor, FindsAFreeColourInABusyPictureAndIgnoresTheOrder) {
  // Every colour of the walk's first 65536 steps and the usual keys: the key must lie beyond them.
  std::vector<uint32_t> figure = {0x00FF00, 0x00FFFF, 0x0000FF};
  for (uint32_t i = 0; i < 65536; ++i) figure.push_back(0xFF00FF ^ i);
  uint32_t key = ChooseKeyColor(figure);
  EXPECT_EQ(key, 0xFF00FFu ^ 65536u);
  EXPECT_EQ(std::find(figure.begin(), figure.end(), key), figure.end());
  std::reverse(figure.begin(), figure.end());
  EXPECT_EQ(ChooseKeyColor(figure), key);
}

}  // namespace
