#include "pack/KeyColor.h"

#include <vector>

uint32_t ChooseKeyColor(std::span<const uint32_t> Figure) {
  std::vector<bool> used(1u << 24);
  for (uint32_t c : Figure) used[c & 0xFFFFFF] = true;
  for (uint32_t c : kKeyCandidates) {
    if (!used[c]) return c;
  }
  // Flipping the low bits first stays close to magenta; a figure has far fewer pixels than there are
  // colours, so the walk ends.
  for (uint32_t i = 0; i < (1u << 24); ++i) {
    uint32_t c = kKeyCandidates[0] ^ i;
    if (!used[c]) return c;
  }
  return kKeyCandidates[0];  // every colour used: only a figure of 2^24 pixels or more, which none is
}
