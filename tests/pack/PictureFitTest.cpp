/*
 * Feeds picture sizes to FitPicture and compares the returned place with one worked out by hand.
 * Each size is then checked a second time against the margin bounds alone, so a wrong table entry
 * cannot hide a place that touches the border. No pixels are involved, only arithmetic on widths
 * and heights.
 */
#include "pack/PictureFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PictureFit, ShrinksToFitInsideTheMarginCentredNeverEnlarges) {
  struct TCase {
    const char* What;
    int64_t W, H;
    TPictureFit Expected;  // Left, Top, Width, Height
  };
  // The tighter side sets the scale: 4000 x 3000 gets width 234, height 3000 * 234 / 4000 = 175.5,
  // rounded to 176, and top (196 - 176) / 2 = 10.
  const TCase cases[] = {
      {"wide photo", 4000, 3000, {1, 10, 234, 176}},        // 175.5 rounds up
      {"tall photo", 3000, 4000, {45, 1, 146, 194}},        // 145.5 rounds up
      {"panorama", 12000, 1000, {1, 88, 234, 20}},         // 19.5 rounds up
      {"tiny, not enlarged", 10, 20, {113, 88, 10, 20}},
      {"one pixel", 1, 1, {117, 97, 1, 1}},
      {"exactly the button, margin kept", 236, 196, {1, 1, 234, 194}},
      {"exactly the room inside the margin", 234, 194, {1, 1, 234, 194}},
      {"one pixel too wide", 235, 194, {1, 1, 234, 193}},
      {"odd leftover splits toward the top-left", 233, 193, {1, 1, 233, 193}},
      {"a line, never thinner than a pixel", 100000, 1, {1, 97, 234, 1}},
      {"a column", 1, 100000, {117, 1, 1, 194}},
      {"same proportions as the room", 2340, 1940, {1, 1, 234, 194}},
      {"huge", int64_t{1} << 30, int64_t{1} << 29, {1, 39, 234, 117}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.What) + " " + std::to_string(c.W) + " x " + std::to_string(c.H));
    TPictureFit f = FitPicture(c.W, c.H);
    EXPECT_EQ(f, c.Expected) << f.Left << ", " << f.Top << ", " << f.Width << " x " << f.Height;
    // Whatever the input, the top-left pixel stays free for the key colour on every side.
    EXPECT_GE(f.Left, kPictureMargin);
    EXPECT_GE(f.Top, kPictureMargin);
    // Left + Width is one past the last column, so equality still leaves the whole margin free.
    EXPECT_LE(f.Left + f.Width, kPictureWidth - kPictureMargin);
    EXPECT_LE(f.Top + f.Height, kPictureHeight - kPictureMargin);
  }
}

}  // namespace
