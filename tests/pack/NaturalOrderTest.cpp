#include "pack/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NaturalOrder, ComparesAsPeopleRead) {
  struct TCase {
    const char* A;
    const char* B;
    int Expected;
  };
  const TCase cases[] = {
      {"2.jpg", "10.jpg", -1},            // numbers by value, not digit by digit
      {"img9", "img10", -1},
      {"img10", "img9", 1},
      {"photo 2 b.jpg", "photo 10 a.jpg", -1},
      {"a2b3", "a2b10", -1},              // every run of digits counts
      {"007.png", "8.png", -1},           // leading zeros do not make a number larger
      {"7.png", "07.png", -1},            // equal values: fewer zeros first, so the order is total
      {"Beach.jpg", "apple.jpg", 1},      // letters without regard to case
      {"Beach.jpg", "beach.jpg", -1},     // ... and the case only as the last tie-break
      {"abc", "abcd", -1},
      {"", "a", -1},
      {"x.jpg", "x.jpg", 0},
      {"99999999999999999999999.jpg", "100000000000000000000000.jpg", -1},  // longer than any integer type
      {"1.jpg", "a.jpg", -1},             // digits before letters, as in plain byte order
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " vs " + c.B);
    int got = NaturalCompare(c.A, c.B);
    EXPECT_EQ((got > 0) - (got < 0), c.Expected);
    int back = NaturalCompare(c.B, c.A);
    EXPECT_EQ((back > 0) - (back < 0), -c.Expected);
  }
}

TEST(NaturalOrder, SortsAFolderOfPhotos) {
  std::vector<std::string> names = {"IMG_10.jpg", "IMG_2.jpg", "IMG_1.jpg", "beach.png", "Apple.png", "IMG_02.jpg"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  EXPECT_EQ(names, (std::vector<std::string>{"Apple.png", "beach.png", "IMG_1.jpg", "IMG_2.jpg", "IMG_02.jpg",
                                             "IMG_10.jpg"}));
}

}  // namespace
