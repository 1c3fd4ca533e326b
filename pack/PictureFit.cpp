#include "pack/PictureFit.h"

#include <algorithm>

TPictureFit FitPicture(int64_t SourceWidth, int64_t SourceHeight) {
  constexpr int64_t maxW = kPictureWidth - 2 * kPictureMargin;
  constexpr int64_t maxH = kPictureHeight - 2 * kPictureMargin;
  int64_t w = SourceWidth, h = SourceHeight;
  if (w > maxW || h > maxH) {
    // Compared crosswise, so no rounding decides which side limits.
    if (w * maxH >= h * maxW) {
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
  f.Left = (kPictureWidth - f.Width) / 2;
  f.Top = (kPictureHeight - f.Height) / 2;
  return f;
}
