// Alignment, anchors and size constraints: a windowed control arranges its children whenever its
// client size changes; each table gives parent sizes and the bounds expected there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/SysUtils.h"
#include "support/HeadlessApp.h"

namespace {

struct TBox {
  int Left, Top, Width, Height;
  friend bool operator==(const TBox&, const TBox&) = default;
};

TBox BoxOf(const TControl* C) { return {C->Left(), C->Top(), C->Width(), C->Height()}; }

std::string Show(const TBox& B) {
  return "(" + std::to_string(B.Left) + ", " + std::to_string(B.Top) + ", " + std::to_string(B.Width) + ", " +
         std::to_string(B.Height) + ")";
}

#define EXPECT_BOX(Control, Expected) EXPECT_EQ(Show(BoxOf(Control)), Show(Expected)) << #Control

// A windowed control inside a form: the parent whose client size the tests change.
struct TPanelFixture : ::testing::Test {
  THeadlessApp App;
  TTestForm Form{nullptr, 800, 600};
  TCustomControl* Panel = nullptr;

  void SetUp() override {
    Panel = new TCustomControl(nullptr);
    Panel->SetParent(&Form);
    Panel->SetBounds(10, 10, 300, 200);
  }

  TControl* Child(int L, int T, int W, int H, TAlign A = alNone) {
    auto* c = new TCustomControl(nullptr);
    c->SetBounds(L, T, W, H);
    c->SetParent(Panel);
    c->SetAlign(A);
    return c;
  }
};

// ---------------------------------------------------------------------------------------------------
// Alignment

using Align = TPanelFixture;

// Top (with the default margins of 3), bottom, left, right and client (margins 5, 6, 7, 8), each
// against the space the earlier ones left.
TEST_F(Align, AllFiveAlignmentsShareTheClientAreaInTheirOrder) {
  // Created in another order than they are placed: the order is the alignment's, not creation's.
  TControl* client = Child(0, 0, 10, 10, alClient);
  TControl* right = Child(0, 0, 50, 10, alRight);
  TControl* left = Child(0, 0, 40, 10, alLeft);
  TControl* bottom = Child(0, 0, 10, 30, alBottom);
  TControl* top = Child(0, 0, 10, 20);
  top->SetAlignWithMargins(true);
  top->SetAlign(alTop);
  client->Margins()->SetBounds(5, 6, 7, 8);
  client->SetAlignWithMargins(true);

  struct Case {
    int W, H;
    TBox Top, Bottom, Left, Right, Client;
  };
  const Case cases[] = {
      {300, 200, {3, 3, 294, 20}, {0, 170, 300, 30}, {0, 26, 40, 144}, {250, 26, 50, 144}, {45, 32, 198, 130}},
      {400, 100, {3, 3, 394, 20}, {0, 70, 400, 30}, {0, 26, 40, 44}, {350, 26, 50, 44}, {45, 32, 298, 30}},
      // Too small for all of them: sizes stop at 0, nothing is negative.
      {60, 40, {3, 3, 54, 20}, {0, 10, 60, 30}, {0, 26, 40, 0}, {10, 26, 50, 0}, {45, 32, 0, 0}},
      {300, 200, {3, 3, 294, 20}, {0, 170, 300, 30}, {0, 26, 40, 144}, {250, 26, 50, 144}, {45, 32, 198, 130}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    Panel->SetBounds(10, 10, c.W, c.H);
    EXPECT_BOX(top, c.Top);
    EXPECT_BOX(bottom, c.Bottom);
    EXPECT_BOX(left, c.Left);
    EXPECT_BOX(right, c.Right);
    EXPECT_BOX(client, c.Client);
  }
}

TEST_F(Align, AHiddenAlignedControlGivesItsSpaceBackUntilShown) {
  TControl* top = Child(0, 0, 10, 20, alTop);
  TControl* client = Child(0, 0, 10, 10, alClient);
  EXPECT_BOX(client, (TBox{0, 20, 300, 180}));
  top->Hide();
  EXPECT_BOX(client, (TBox{0, 0, 300, 200}));
  top->Show();
  EXPECT_BOX(top, (TBox{0, 0, 300, 20}));
  EXPECT_BOX(client, (TBox{0, 20, 300, 180}));
}

TEST_F(Align, ControlsOfOneAlignmentStackFromTheEdgeInTheirCurrentOrder) {
  TControl* first = Child(0, 0, 10, 20, alTop);
  TControl* second = Child(0, 0, 10, 30, alTop);
  EXPECT_BOX(first, (TBox{0, 0, 300, 20}));
  EXPECT_BOX(second, (TBox{0, 20, 300, 30}));
  // A control moved above the other takes the edge; the other follows it.
  second->SetTop(-1);
  EXPECT_BOX(second, (TBox{0, 0, 300, 30}));
  EXPECT_BOX(first, (TBox{0, 30, 300, 20}));
  // A taller aligned control pushes the ones after it, and a removed one leaves its space.
  second->SetHeight(50);
  EXPECT_BOX(first, (TBox{0, 50, 300, 20}));
  delete second;
  EXPECT_BOX(first, (TBox{0, 0, 300, 20}));
}

TEST_F(Align, AnAlignedControlCannotBeMovedAwayAndKeepsItsPlaceWhenReleased) {
  TControl* left = Child(0, 0, 40, 10, alLeft);
  left->SetBounds(100, 50, 60, 10);  // only the width is its own to choose
  EXPECT_BOX(left, (TBox{0, 0, 60, 200}));
  left->SetAlign(alNone);
  Panel->SetBounds(10, 10, 400, 300);
  EXPECT_BOX(left, (TBox{0, 0, 60, 200}));
  // Margins count only while AlignWithMargins is on, and changing them arranges again.
  left->SetAlign(alRight);
  EXPECT_BOX(left, (TBox{340, 0, 60, 300}));
  left->SetAlignWithMargins(true);
  EXPECT_BOX(left, (TBox{337, 3, 60, 294}));
  left->Margins()->SetRight(10);
  EXPECT_BOX(left, (TBox{330, 3, 60, 294}));
}

TEST_F(Align, TheFormArrangesItsOwnChildrenWhenItsClientSizeChanges) {
  auto* bar = new TCustomControl(nullptr);
  bar->SetHeight(25);
  bar->SetParent(&Form);
  bar->SetAlign(alBottom);
  EXPECT_BOX(bar, (TBox{0, 575, 800, 25}));
  Form.SetClientWidth(500);
  Form.SetClientHeight(400);
  EXPECT_BOX(bar, (TBox{0, 375, 500, 25}));
}

// ---------------------------------------------------------------------------------------------------
// Anchors

using Anchors = TPanelFixture;

TEST_F(Anchors, EachAnchoredEdgeKeepsItsDistanceAndAnUnanchoredAxisKeepsItsCentreInProportion) {
  Panel->SetBounds(10, 10, 200, 100);
  struct Case {
    const char* Name;
    TAnchors Anchors;
    TBox At300x160, At150x80;
  };
  const Case cases[] = {
      {"left top", {akLeft, akTop}, {20, 10, 50, 30}, {20, 10, 50, 30}},
      {"right bottom", {akRight, akBottom}, {120, 70, 50, 30}, {-30, -10, 50, 30}},
      {"all four stretch", {akLeft, akTop, akRight, akBottom}, {20, 10, 150, 90}, {20, 10, 0, 10}},
      {"none: centres in proportion", {}, {43, 25, 50, 30}, {9, 5, 50, 30}},
      {"left right, no vertical", {akLeft, akRight}, {20, 25, 150, 30}, {20, 5, 0, 30}},
      {"top bottom, no horizontal", {akTop, akBottom}, {43, 10, 50, 90}, {9, 10, 50, 10}},
  };
  std::vector<TControl*> controls;
  for (const Case& c : cases) {
    controls.push_back(Child(20, 10, 50, 30));
    controls.back()->SetAnchors(c.Anchors);
  }
  // Growing, shrinking, then back: every step works from the design, so nothing drifts.
  Panel->SetBounds(10, 10, 300, 160);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_BOX(controls[i], cases[i].At300x160) << cases[i].Name;
  Panel->SetBounds(10, 10, 150, 80);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_BOX(controls[i], cases[i].At150x80) << cases[i].Name;
  Panel->SetBounds(10, 10, 200, 100);
  for (size_t i = 0; i < controls.size(); ++i) EXPECT_BOX(controls[i], (TBox{20, 10, 50, 30})) << cases[i].Name;
}

TEST_F(Anchors, AControlPlacedByCodeIsAnchoredFromItsNewPlace) {
  TControl* c = Child(20, 10, 50, 30);
  c->SetAnchors({akRight, akBottom});
  Panel->SetBounds(10, 10, 400, 300);
  EXPECT_BOX(c, (TBox{120, 110, 50, 30}));
  c->SetLeft(300);
  Panel->SetBounds(10, 10, 300, 200);
  EXPECT_BOX(c, (TBox{200, 10, 50, 30}));
}

TEST_F(Anchors, FormClientSizeMovesAControlAnchoredToTheRight) {
  auto* c = new TCustomControl(nullptr);
  c->SetParent(&Form);
  c->SetBounds(700, 500, 80, 40);
  c->SetAnchors({akRight, akBottom});
  Form.SetBounds(0, 0, 1000, 700);
  EXPECT_BOX(c, (TBox{900, 600, 80, 40}));
}

// ---------------------------------------------------------------------------------------------------
// Constraints

using Constraints = TPanelFixture;

TEST_F(Constraints, EverySizeFromCodeIsClampedAndNewLimitsApplyAtOnce) {
  TControl* c = Child(0, 0, 50, 50);
  TSizeConstraints* k = c->Constraints();
  k->SetMinWidth(30);
  k->SetMaxWidth(60);
  k->SetMinHeight(20);
  k->SetMaxHeight(40);
  EXPECT_BOX(c, (TBox{0, 0, 50, 40}));  // the height was over the new maximum
  c->SetWidth(10);
  EXPECT_EQ(c->Width(), 30);
  c->SetBounds(5, 6, 100, 1);
  EXPECT_BOX(c, (TBox{5, 6, 60, 20}));
  // 0 is no limit.
  k->SetMaxWidth(0);
  c->SetWidth(500);
  EXPECT_EQ(c->Width(), 500);
  // Limits never contradict each other: a maximum under the minimum lowers the minimum.
  k->SetMaxWidth(25);
  EXPECT_EQ(k->MinWidth(), 25);
  EXPECT_EQ(c->Width(), 25);
  k->SetMinHeight(80);
  EXPECT_EQ(k->MaxHeight(), 80);
  EXPECT_EQ(c->Height(), 80);
  EXPECT_THROW(k->SetMinWidth(-1), EInvalidOperation);
  EXPECT_THROW(c->Margins()->SetLeft(-3), EInvalidOperation);
  EXPECT_EQ(k->MinWidth(), 25);
}

TEST_F(Constraints, AlignmentAndAnchorsAreClampedToo) {
  TControl* bottom = Child(0, 0, 10, 30, alBottom);
  bottom->Constraints()->SetMaxWidth(120);
  TControl* right = Child(0, 0, 40, 10, alRight);
  right->Constraints()->SetMinHeight(250);
  // The bottom control keeps its bottom edge on the parent's even when its width is limited.
  EXPECT_BOX(bottom, (TBox{0, 170, 120, 30}));
  EXPECT_BOX(right, (TBox{260, 0, 40, 250}));

  TControl* stretched = Child(20, 10, 50, 30);
  stretched->SetAnchors({akLeft, akTop, akRight});
  stretched->Constraints()->SetMaxWidth(100);
  Panel->SetBounds(10, 10, 400, 200);
  EXPECT_BOX(stretched, (TBox{20, 10, 100, 30}));
  Panel->SetBounds(10, 10, 300, 200);
  EXPECT_BOX(stretched, (TBox{20, 10, 50, 30}));
}

// ---------------------------------------------------------------------------------------------------
// Inherited hint switch and reading order

// Counts the change notifications the platform sends.
class TNotedControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int BiDiChanges = 0;
  int ShowHintChanges = 0;

 protected:
  void CMBiDiModeChanged(TMessage& Message) override {
    ++BiDiChanges;
    TCustomControl::CMBiDiModeChanged(Message);
  }
  void CMShowHintChanged(TMessage& Message) override {
    ++ShowHintChanges;
    TCustomControl::CMShowHintChanged(Message);
  }
};

using Inheritance = TPanelFixture;

TEST_F(Inheritance, ParentShowHintTakesTheParentsValueUntilShowHintIsWritten) {
  auto* middle = new TNotedControl(nullptr);
  middle->SetParent(Panel);
  auto* inner = new TNotedControl(nullptr);
  inner->SetParent(middle);
  EXPECT_TRUE(inner->ParentShowHint());
  EXPECT_FALSE(inner->ShowHint());

  Panel->SetShowHint(true);
  EXPECT_FALSE(Panel->ParentShowHint());
  EXPECT_TRUE(middle->ShowHint());
  EXPECT_TRUE(inner->ShowHint());  // through the middle control
  EXPECT_TRUE(inner->ParentShowHint());
  EXPECT_EQ(inner->ShowHintChanges, 1);

  // Writing ShowHint, even the value it holds, makes it the control's own.
  inner->SetShowHint(true);
  EXPECT_FALSE(inner->ParentShowHint());
  Panel->SetShowHint(false);
  EXPECT_FALSE(middle->ShowHint());
  EXPECT_TRUE(inner->ShowHint());
  inner->SetParentShowHint(true);
  EXPECT_FALSE(inner->ShowHint());

  // A control put into a parent takes the parent's value at once.
  Panel->SetShowHint(true);
  auto* late = new TNotedControl(nullptr);
  late->SetParent(Panel);
  EXPECT_TRUE(late->ShowHint());
  auto* own = new TNotedControl(nullptr);
  own->SetShowHint(false);
  own->SetParent(Panel);
  EXPECT_FALSE(own->ShowHint());
}

TEST_F(Inheritance, ParentBiDiModeTakesTheParentsModeWithItsNotification) {
  auto* child = new TNotedControl(nullptr);
  child->SetParent(Panel);
  auto* grandchild = new TNotedControl(nullptr);
  grandchild->SetParent(child);
  EXPECT_EQ(grandchild->BiDiMode(), bdLeftToRight);

  Panel->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(child->BiDiMode(), bdRightToLeft);
  EXPECT_EQ(grandchild->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(grandchild->ParentBiDiMode());
  EXPECT_EQ(child->BiDiChanges, 1);
  EXPECT_EQ(grandchild->BiDiChanges, 1);
  // Nothing changed, nothing told.
  Panel->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(grandchild->BiDiChanges, 1);

  child->SetBiDiMode(bdRightToLeftReadingOnly);
  EXPECT_FALSE(child->ParentBiDiMode());
  EXPECT_EQ(grandchild->BiDiMode(), bdRightToLeftReadingOnly);
  Panel->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(child->BiDiMode(), bdRightToLeftReadingOnly);
  child->SetParentBiDiMode(true);
  EXPECT_EQ(child->BiDiMode(), bdLeftToRight);
  EXPECT_EQ(grandchild->BiDiMode(), bdLeftToRight);
}

TEST(HelpProperties, DefaultsAndTheKindOfHelpFollowsWhatWasGiven) {
  THeadlessApp app;
  TCustomControl c(nullptr);
  EXPECT_EQ(c.HelpType(), htContext);
  EXPECT_EQ(c.HelpKeyword(), "");
  EXPECT_EQ(c.HelpContext(), 0);
  EXPECT_EQ(c.Align(), alNone);
  EXPECT_TRUE(c.Anchors() == (TAnchors{akLeft, akTop}));
  EXPECT_FALSE(c.AlignWithMargins());
  EXPECT_EQ(c.Margins()->Left(), 3);
  EXPECT_EQ(c.Constraints()->MaxWidth(), 0);
  EXPECT_EQ(c.Hint(), "");
  c.SetHelpKeyword("drawing");
  EXPECT_EQ(c.HelpType(), htKeyword);
  c.SetHelpContext(42);
  EXPECT_EQ(c.HelpType(), htContext);
  EXPECT_EQ(c.HelpKeyword(), "drawing");
  EXPECT_EQ(c.HelpContext(), 42);
}

}  // namespace
