// A set of pixels kept as disjoint rectangles: clip regions, update regions, visible regions.
#pragma once

#include <vector>

#include "platform/graphics/Types.h"

class TRegion {
 public:
  TRegion() = default;
  explicit TRegion(const TRect& r) { Include(r); }

  bool IsEmpty() const { return FRects.empty(); }
  const std::vector<TRect>& Rects() const { return FRects; }
  TRect BoundsRect() const;
  void Clear() { FRects.clear(); }

  void Include(const TRect& r);
  void Include(const TRegion& r);
  void Subtract(const TRect& r);
  void IntersectWith(const TRect& r);
  bool Intersects(const TRect& r) const;
  bool Contains(TPoint p) const;
  void Offset(int dx, int dy);

 private:
  std::vector<TRect> FRects;
};

// Pieces of a that lie outside b (at most four), appended to out.
void SubtractRect(const TRect& a, const TRect& b, std::vector<TRect>& out);
