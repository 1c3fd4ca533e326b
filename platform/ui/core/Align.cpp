// How a windowed control arranges its children: the aligned ones fill the client area from its edges
// inwards, the others keep the distances their anchors name.
#include <algorithm>

#include "platform/ui/core/Controls.h"
#include "platform/ui/layout/LayoutTypes.h"

namespace {

// Per alignment, the order in which its controls take their place: the one nearest the edge first,
// by where the controls stand now (a tie keeps creation order).
bool PlacedBefore(TAlign Align, const TControl* A, const TControl* B) {
  switch (Align) {
    case alTop: return A->Top() < B->Top();
    case alBottom: return A->Top() + A->Height() > B->Top() + B->Height();
    case alLeft: return A->Left() < B->Left();
    case alRight: return A->Left() + A->Width() > B->Left() + B->Width();
    default: return false;
  }
}

}  // namespace

void TControl::UpdateAnchorRules() {
  FAnchorBounds = BoundsRect();
  FAnchorParentWidth = FParent ? FParent->ClientWidth() : 0;
  FAnchorParentHeight = FParent ? FParent->ClientHeight() : 0;
}

void TControl::ApplyAnchors() {
  if (!FParent) return;
  const int pw = FParent->ClientWidth();
  const int ph = FParent->ClientHeight();
  // Placed while the parent had no size yet: that is no design to keep, so the rules start now.
  if (FAnchorParentWidth <= 0 || FAnchorParentHeight <= 0) {
    UpdateAnchorRules();
    return;
  }
  const TRect& r = FAnchorBounds;
  int left, width, top, height;
  AnchorAxis(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), r.Left, r.Right - r.Left, FAnchorParentWidth,
             pw, left, width);
  AnchorAxis(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), r.Top, r.Bottom - r.Top, FAnchorParentHeight,
             ph, top, height);
  FArranging = true;
  try {
    SetBounds(left, top, width, height);
  } catch (...) {
    FArranging = false;
    throw;
  }
  FArranging = false;
}

void TControl::Loaded() {
  TComponent::Loaded();
  UpdateAnchorRules();
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (ClientWidth() != clientWidth || ClientHeight() != clientHeight) Realign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  Realign();
}

void TWinControl::Realign() {
  if (FRealigning || ComponentState().Contains(csDestroying)) return;
  FRealigning = true;
  struct TGuard {
    bool& Flag;
    ~TGuard() { Flag = false; }
  } guard{FRealigning};

  // Puts C at the bounds the space gives it; the parent, not C, is the author of this place.
  const auto place = [](TControl* C, int L, int T, int W, int H) {
    C->FArranging = true;
    try {
      C->SetBounds(L, T, W, H);
    } catch (...) {
      C->FArranging = false;
      throw;
    }
    C->FArranging = false;
  };

  TRect space = ClientRect();
  static constexpr TAlign kOrder[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (const TAlign align : kOrder) {
    std::vector<TControl*> group;
    for (TControl* c : FControls)
      if (c->Align() == align && (c->Visible() || ComponentState().Contains(csDesigning))) group.push_back(c);
    std::stable_sort(group.begin(), group.end(),
                     [align](const TControl* a, const TControl* b) { return PlacedBefore(align, a, b); });
    for (TControl* c : group) {
      TAlignMargins m;
      if (c->AlignWithMargins())
        m = {c->Margins()->Left(), c->Margins()->Top(), c->Margins()->Right(), c->Margins()->Bottom()};
      const TRect want = AlignedBounds(align, space, m, c->Width(), c->Height());
      place(c, want.Left, want.Top, want.Width(), want.Height());
      // The constraints may have changed the size: at the bottom and the right, the far edge is what counts.
      if (align == alBottom || align == alRight) {
        const TRect again = AlignedBounds(align, space, m, c->Width(), c->Height());
        place(c, again.Left, again.Top, c->Width(), c->Height());
      }
      TakeAlignedSpace(align, space, m, c->Width(), c->Height());
    }
  }
  for (TControl* c : FControls)
    if (c->Align() == alNone) c->ApplyAnchors();
}
