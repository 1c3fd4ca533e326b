/*
 * Lets the side that runs out of room first set the scale, then centres the result; a picture
 * already within the margin keeps its size.
 */
#include "pack/PictureFit.h"

#include <algorithm>

TPictureFit FitPicture(int64_t SourceWidth, int64_t SourceHeight, TPictureArea Area) {
  const int64_t maxW = Area.Width - 2 * kPictureMargin;
  const int64_t maxH = Area.Height - 2 * kPictureMargin;
  int64_t w = SourceWidth, h = SourceHeight;
  if (w > maxW || h > maxH) {
    // Compared crosswise, so no rounding decides which side limits.
    if (w * maxH >= h * maxW) {
      // For 4000 x 3000 in 234 x 194, (702000 + 2000) / 4000 gives 176. The clamp keeps very flat
      // pictures one pixel high.
      h = std::clamp<int64_t>((SourceHeight * maxW + SourceWidth / 2) / SourceWidth, 1, maxH);
      w = maxW;
    } else {
      w = std::clamp<int64_t>((SourceWidth * maxH + SourceHeight / 2) / SourceHeight, 1, maxW);
      h = maxH;
    }
  }
  TPictureFit f;
  f.Width = static_cast<int>(w);
  f.Height = static_cast<int>(h);
  f.Left = (Area.Width - f.Width) / 2;
  f.Top = (Area.Height - f.Height) / 2;
  return f;
}
