// The button's own drag meets the platform's layout: size constraints after its 20-pixel rule, and the
// alignment that puts an aligned button back. Input goes through the form's real pointer routing.
#include <gtest/gtest.h>

#include "controls/VOLPDesignButton.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;

struct TDragRig {
  TDragRig() {
    app.App->CreateForm(form);
    form->Show();
    btn = new TVOLPDesignButton(nullptr);
    btn->SetParent(form);
    btn->SetBounds(100, 100, 80, 60);
  }
  // From (FX, FY) to (TX, TY) in the form's client area, in one move.
  void Drag(int FX, int FY, int TX, int TY) {
    SendEvent(app, form, pointer.Event(K::MouseMove, FX, FY));
    SendEvent(app, form, pointer.Event(K::MouseDown, FX, FY));
    SendEvent(app, form, pointer.Event(K::MouseMove, TX, TY));
    SendEvent(app, form, pointer.Event(K::MouseUp, TX, TY));
  }
  TRect Box() const { return btn->BoundsRect(); }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TVOLPDesignButton* btn = nullptr;
  TPointerState pointer;
};

TEST(ButtonDragConstraints, TheTwentyPixelRuleRunsFirstThenTheConstraints) {
  struct Case {
    const char* Name;
    int MinWidth, MaxWidth, MinHeight, MaxHeight;
    int FX, FY, TX, TY;  // a drag, form coordinates
    TRect Expected;
  };
  const Case cases[] = {
      // Right edge pulled far left: 20 by the button's rule, 50 by the constraint.
      {"minimum above 20", 50, 0, 0, 0, 178, 130, 60, 130, Bounds(100, 100, 50, 60)},
      {"no constraint", 0, 0, 0, 0, 178, 130, 60, 130, Bounds(100, 100, 20, 60)},
      // A maximum under 20 wins over the rule.
      {"maximum under 20", 0, 15, 0, 0, 113, 130, 60, 130, Bounds(100, 100, 15, 60)},
      {"maximum when growing", 0, 120, 0, 0, 178, 130, 400, 130, Bounds(100, 100, 120, 60)},
      // The bottom-right corner against both limits of the height.
      {"height limits", 0, 0, 40, 70, 178, 158, 300, 400, Bounds(100, 100, 80 + 122, 70)},
      // Dragging the left edge right: the left edge moves, the size stops at the minimum.
      {"left edge", 70, 0, 0, 0, 101, 130, 150, 130, Bounds(149, 100, 70, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TDragRig rig;
    TSizeConstraints* k = rig.btn->Constraints();
    k->SetMinWidth(c.MinWidth);
    k->SetMaxWidth(c.MaxWidth);
    k->SetMinHeight(c.MinHeight);
    k->SetMaxHeight(c.MaxHeight);
    rig.Drag(c.FX, c.FY, c.TX, c.TY);
    const TRect b = rig.Box();
    EXPECT_EQ(b.Left, c.Expected.Left);
    EXPECT_EQ(b.Top, c.Expected.Top);
    EXPECT_EQ(b.Width(), c.Expected.Width());
    EXPECT_EQ(b.Height(), c.Expected.Height());
  }
}

TEST(ButtonAlignment, AUsersDragOfAnAlignedButtonIsUndone) {
  TDragRig rig;
  rig.btn->SetAlign(alLeft);
  ASSERT_EQ(rig.Box(), Bounds(0, 0, 80, 200));
  rig.Drag(40, 100, 140, 150);  // a move from the middle
  EXPECT_EQ(rig.Box(), Bounds(0, 0, 80, 200));
  // Its width is its own: a resize by the right edge stays, the height is the parent's.
  rig.Drag(78, 100, 118, 150);
  EXPECT_EQ(rig.Box(), Bounds(0, 0, 120, 200));
}

TEST(ButtonAnchors, AnAnchoredButtonFollowsTheFormAndADragBecomesItsNewDesign) {
  TDragRig rig;
  rig.btn->SetAnchors({akRight, akBottom});
  rig.form->SetBounds(0, 0, 400, 300);  // from 300 x 200
  EXPECT_EQ(rig.Box(), Bounds(200, 200, 80, 60));
  rig.Drag(240, 230, 140, 130);
  EXPECT_EQ(rig.Box(), Bounds(100, 100, 80, 60));
  rig.form->SetBounds(0, 0, 300, 200);
  EXPECT_EQ(rig.Box(), Bounds(0, 0, 80, 60));
}

}  // namespace
