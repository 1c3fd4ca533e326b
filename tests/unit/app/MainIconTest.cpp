#include "app/MainIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

uint32_t Alpha(uint32_t pixel) { return pixel >> 24; }

uint32_t At(const TIconImage& image, int32_t x, int32_t y) {
  return image.Pixels[static_cast<size_t>(y) * image.Size + x];
}

TEST(MainIcon, ComesInTheFourWindowSizesSmallestFirst) {
  const std::vector<TIconImage> images = MainIconImages();
  ASSERT_EQ(images.size(), 4u);
  const int32_t sizes[] = {16, 24, 32, 48};
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].Size, sizes[i]);
    EXPECT_EQ(images[i].Pixels.size(), static_cast<size_t>(sizes[i]) * sizes[i]);
  }
}

TEST(MainIcon, IsARoundedOpaqueTileWithSmoothEdges) {
  for (const TIconImage& image : MainIconImages()) {
    SCOPED_TRACE(image.Size);
    ASSERT_EQ(image.Pixels.size(), static_cast<size_t>(image.Size) * image.Size);
    const int32_t last = image.Size - 1;
    const int32_t mid = image.Size / 2;
    // Rounded corners: the corner pixels show whatever lies beneath the icon.
    EXPECT_EQ(At(image, 0, 0), 0u);
    EXPECT_EQ(At(image, last, 0), 0u);
    EXPECT_EQ(At(image, 0, last), 0u);
    EXPECT_EQ(At(image, last, last), 0u);
    EXPECT_EQ(Alpha(At(image, mid, mid)), 0xFFu);
    // The tile spans the whole square between the corners.
    EXPECT_EQ(Alpha(At(image, 0, mid)), 0xFFu);
    EXPECT_EQ(Alpha(At(image, mid, last)), 0xFFu);

    int partial = 0;
    for (uint32_t p : image.Pixels) {
      if (Alpha(p) > 0 && Alpha(p) < 0xFF) ++partial;
      if (Alpha(p) == 0) {
        EXPECT_EQ(p, 0u) << "transparent pixels carry no stray colour";
      }
    }
    EXPECT_GT(partial, 0) << "the rounded corners should be anti-aliased";
  }
}

TEST(MainIcon, ShowsAPictureRatherThanAFlatColour) {
  for (const TIconImage& image : MainIconImages()) {
    SCOPED_TRACE(image.Size);
    std::set<uint32_t> opaque;
    bool sun = false;
    for (uint32_t p : image.Pixels) {
      if (Alpha(p) != 0xFF) continue;
      opaque.insert(p);
      if (((p >> 16) & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x60) sun = true;
    }
    EXPECT_GE(opaque.size(), 5u);
    EXPECT_TRUE(sun) << "no solid yellow: the sun is lost";
    // Sky above, grass below, on the left where neither sun nor cloud reach.
    const uint32_t sky = At(image, image.Size / 4, image.Size / 8 + 2);
    const uint32_t grass = At(image, image.Size / 4, image.Size - image.Size / 8 - 1);
    const auto blue = [](uint32_t p) { return static_cast<int>(p & 0xFF); };
    const auto green = [](uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); };
    EXPECT_GT(blue(sky), green(sky)) << std::hex << sky;
    EXPECT_GT(green(grass), blue(grass)) << std::hex << grass;
  }
}

TEST(MainIcon, DrawnAtAnySizeForTheIconTheme) {
  // The window's sizes come out exactly as in the window's set.
  for (const TIconImage& image : MainIconImages()) {
    SCOPED_TRACE(image.Size);
    EXPECT_EQ(MainIconImage(image.Size).Pixels, image.Pixels);
  }
  for (int32_t size : {22, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const TIconImage image = MainIconImage(size);
    ASSERT_EQ(image.Size, size);
    ASSERT_EQ(image.Pixels.size(), static_cast<size_t>(size) * size);
    const int32_t last = size - 1, mid = size / 2;
    EXPECT_EQ(At(image, 0, 0), 0u);
    EXPECT_EQ(At(image, last, last), 0u);
    EXPECT_EQ(Alpha(At(image, mid, mid)), 0xFFu);
    EXPECT_EQ(Alpha(At(image, 0, mid)), 0xFFu);
    // Scaled from the 48-pixel drawing: the same picture, so the same colour at the same place.
    if (size >= 48) {
      const TIconImage big = MainIconImage(48);
      for (int32_t y : {6, 15, 24, 40}) {
        for (int32_t x : {6, 29, 40}) {
          const uint32_t a = At(big, x, y), b = At(image, x * size / 48 + size / 96, y * size / 48 + size / 96);
          for (int shift : {0, 8, 16}) {
            EXPECT_NEAR(static_cast<int>((a >> shift) & 0xFF), static_cast<int>((b >> shift) & 0xFF), 40)
                << x << "," << y;
          }
        }
      }
    }
  }
  EXPECT_TRUE(MainIconImage(0).Pixels.empty());
}

}  // namespace
