#include "platform/graphics/Region.h"

void SubtractRect(const TRect& a, const TRect& b, std::vector<TRect>& out) {
  if (!a.Intersects(b)) {
    if (!a.IsEmpty()) out.push_back(a);
    return;
  }
  if (a.Top < b.Top) out.push_back({a.Left, a.Top, a.Right, b.Top});
  if (b.Bottom < a.Bottom) out.push_back({a.Left, b.Bottom, a.Right, a.Bottom});
  const int32_t top = std::max(a.Top, b.Top);
  const int32_t bottom = std::min(a.Bottom, b.Bottom);
  if (a.Left < b.Left) out.push_back({a.Left, top, b.Left, bottom});
  if (b.Right < a.Right) out.push_back({b.Right, top, a.Right, bottom});
}

TRect TRegion::BoundsRect() const {
  TRect r;
  for (const TRect& x : FRects) r = r.Union(x);
  return r;
}

void TRegion::Include(const TRect& r) {
  if (r.IsEmpty()) return;
  // What r covers whole goes; the rest only needs r's pieces outside it.
  std::erase_if(FRects, [&r](const TRect& have) {
    return have.Left >= r.Left && have.Top >= r.Top && have.Right <= r.Right && have.Bottom <= r.Bottom;
  });
  // Keep rectangles disjoint: add only the parts of r not already covered.
  std::vector<TRect> pieces{r};
  for (const TRect& have : FRects) {
    std::vector<TRect> next;
    for (const TRect& p : pieces) SubtractRect(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  FRects.insert(FRects.end(), pieces.begin(), pieces.end());
}

void TRegion::Include(const TRegion& r) {
  for (const TRect& x : r.FRects) Include(x);
}

void TRegion::Subtract(const TRect& r) {
  if (r.IsEmpty()) return;
  std::vector<TRect> next;
  next.reserve(FRects.size() + 4);
  for (const TRect& have : FRects) SubtractRect(have, r, next);
  FRects.swap(next);
}

void TRegion::IntersectWith(const TRect& r) {
  std::vector<TRect> next;
  for (const TRect& have : FRects) {
    const TRect i = have.Intersect(r);
    if (!i.IsEmpty()) next.push_back(i);
  }
  FRects.swap(next);
}

bool TRegion::Intersects(const TRect& r) const {
  for (const TRect& have : FRects)
    if (have.Intersects(r)) return true;
  return false;
}

bool TRegion::Contains(TPoint p) const {
  for (const TRect& have : FRects)
    if (have.Contains(p)) return true;
  return false;
}

void TRegion::Offset(int dx, int dy) {
  for (TRect& r : FRects) r = r.Offset(dx, dy);
}
