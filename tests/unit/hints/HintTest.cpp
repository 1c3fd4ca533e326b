// Hints on the headless backend with its clock moved by hand: when the hint window comes and goes,
// what it shows and where, and which control's ShowHint counts.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/VirtualKeys.h"
#include "platform/ui/core/ExtCtrls.h"
#include "platform/ui/popups/HintWindow.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;

class TBox : public TCustomControl {
 public:
  TBox(TWinControl* AParent, TRect R, const std::string& AHint) : TCustomControl(nullptr) {
    SetParent(AParent);
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    SetHint(AHint);
  }
};

// A 300 x 200 form at (100, 50) that shows hints: A (20, 20, 80 x 60) "Save|Saves the picture",
// B (120, 20, 80 x 60) "Open", C (20, 100, 80 x 60) without a hint.
struct TRig {
  TRig() {
    THintController::Install(*app.App);
    app.App->CreateForm(form);
    form->SetBounds(100, 50, 300, 200);
    form->SetShowHint(true);
    a = new TBox(form, Bounds(20, 20, 80, 60), "Save|Saves the picture");
    b = new TBox(form, Bounds(120, 20, 80, 60), "Open");
    c = new TBox(form, Bounds(20, 100, 80, 60), "");
    form->Show();
    app.App->ProcessMessages();
  }
  void Move(int X, int Y) { SendEvent(app, form, pointer.Event(K::MouseMove, X, Y)); }
  void Advance(uint64_t Ms) {
    app.Backend->Clock += Ms;
    app.App->ProcessMessages();
  }
  const THintWindow* Hint() const {
    const THintWindow* w = THintController::Of(*app.App)->Window();
    return w && w->Visible() ? w : nullptr;
  }
  std::string Shown() const { return Hint() ? Hint()->Text() : "(none)"; }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TBox *a, *b, *c;
  TPointerState pointer;
};

TEST(Hints, AppearAfterTheRestBelowThePointerWithTheShortHint) {
  TRig rig;
  rig.Move(40, 40);
  rig.Advance(kHintPause - 1);
  EXPECT_EQ(rig.Shown(), "(none)");
  rig.Advance(1);
  ASSERT_EQ(rig.Shown(), "Save");
  const TRect r = rig.Hint()->BoundsRect();
  EXPECT_EQ(r.Left, 140);
  EXPECT_EQ(r.Top, 110);
  // Its own borderless window, kept off the taskbar, painted: a black frame around the hint colour.
  const THeadlessWindow* w = rig.app.Backend->VisibleWindowOfKind(TWindowKind::Tooltip);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Bounds(), r);
  EXPECT_EQ(w->ScreenPixel(0, 0), 0u);
  EXPECT_EQ(w->ScreenPixel(2, 1), ColorToPixel(ColorToRGB(clInfoBk)));
  bool ink = false;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 2; x < r.Width() - 2; ++x) ink = ink || (w->ScreenPixel(x, y) & 0xFF) < 0x40;
  EXPECT_TRUE(ink);
}

TEST(Hints, ThePauseCountsFromTheLastMove) {
  TRig rig;
  rig.Move(40, 40);
  rig.Advance(300);
  rig.Move(45, 42);
  rig.Advance(300);
  EXPECT_EQ(rig.Shown(), "(none)");
  rig.Advance(200);
  EXPECT_EQ(rig.Shown(), "Save");
  // Moving inside the control keeps the hint where it is.
  rig.Move(60, 50);
  EXPECT_EQ(rig.Shown(), "Save");
}

TEST(Hints, GoOnLeaveOnPressOnKeyAndAfterAWhile) {
  enum TWay { wLeaveToPlainControl, wLeaveWindow, wPress, wKey, wTime };
  for (const TWay way : {wLeaveToPlainControl, wLeaveWindow, wPress, wKey, wTime}) {
    TRig rig;
    rig.Move(40, 40);
    rig.Advance(kHintPause);
    ASSERT_EQ(rig.Shown(), "Save");
    switch (way) {
      case wLeaveToPlainControl: rig.Move(40, 120); break;
      case wLeaveWindow: SendEvent(rig.app, rig.form, rig.pointer.Event(K::PointerLeftWindow, 40, 40)); break;
      case wPress: SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseDown, 40, 40)); break;
      case wKey: SendEvent(rig.app, rig.form, KeyEvent(K::KeyDown, 'A')); break;
      case wTime:
        rig.Advance(kHintHidePause - 1);
        EXPECT_EQ(rig.Shown(), "Save");
        rig.Advance(1);
        break;
    }
    EXPECT_EQ(rig.Shown(), "(none)") << way;
    // Resting on where it was brings no hint back.
    rig.Advance(kHintPause * 4);
    EXPECT_EQ(rig.Shown(), "(none)") << way;
  }
}

TEST(Hints, AfterAPressTheNextControlWaitsForItsOwnRest) {
  TRig rig;
  rig.Move(40, 40);
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseDown, 40, 40));
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseUp, 40, 40));
  rig.Move(140, 40);
  EXPECT_EQ(rig.Shown(), "(none)");
  rig.Advance(kHintPause);
  EXPECT_EQ(rig.Shown(), "Open");
}

TEST(Hints, FromOneHintToTheNextAtOnce) {
  TRig rig;
  rig.Move(40, 40);
  rig.Advance(kHintPause);
  rig.Move(140, 40);
  EXPECT_EQ(rig.Shown(), "Open");
  EXPECT_EQ(rig.Hint()->BoundsRect().Left, 240);
}

TEST(Hints, ShowHintAndParentShowHint) {
  TRig rig;
  // A control takes its parent's ShowHint until its own is written.
  EXPECT_TRUE(rig.a->ParentShowHint());
  EXPECT_TRUE(rig.a->ShowHint());
  rig.form->SetShowHint(false);
  EXPECT_FALSE(rig.a->ShowHint());
  rig.a->SetShowHint(true);
  EXPECT_FALSE(rig.a->ParentShowHint());
  EXPECT_TRUE(rig.a->ShowHint());
  rig.a->SetParentShowHint(true);
  EXPECT_FALSE(rig.a->ShowHint());
  // A form has no parent: its own value, false by default.
  TTestForm* other = nullptr;
  rig.app.App->CreateForm(other);
  EXPECT_FALSE(other->ShowHint());
  EXPECT_TRUE(other->Hint().empty());
}

TEST(Hints, WhichControlsShowWhichText) {
  struct TRow {
    bool FormShows;
    int ControlShows;  // -1: takes the parent's
    std::string Hint;
    std::string Shown;
  };
  const TRow kRows[] = {
      {true, -1, "Tip", "Tip"},     {false, -1, "Tip", "(none)"}, {false, 1, "Tip", "Tip"},
      {true, 0, "Tip", "(none)"},   {true, -1, "", "(none)"},     {true, -1, "|only long", "(none)"},
      {true, -1, "a|b|c", "a"},
  };
  for (const TRow& row : kRows) {
    TRig r;
    r.form->SetShowHint(row.FormShows);
    r.a->SetHint(row.Hint);
    if (row.ControlShows >= 0) r.a->SetShowHint(row.ControlShows == 1);
    r.Move(40, 40);
    r.Advance(kHintPause);
    EXPECT_EQ(r.Shown(), row.Shown) << row.FormShows << " " << row.ControlShows << " " << row.Hint;
  }
}

TEST(Hints, AControlFreedUnderItsHintTakesTheHintAlong) {
  TRig rig;
  rig.Move(40, 40);
  rig.Advance(kHintPause);
  delete rig.a;
  EXPECT_EQ(rig.Shown(), "(none)");
  rig.Advance(kHintHidePause);
  EXPECT_EQ(THintController::Of(*rig.app.App)->HintControl(), nullptr);
}

TEST(Hints, AFormFreedWhileItsHintIsAwaitedIsForgotten) {
  TRig rig;
  TTestForm* other = nullptr;
  rig.app.App->CreateForm(other);
  other->SetShowHint(true);
  auto* box = new TBox(other, Bounds(0, 0, 50, 50), "On the other form");
  other->Show();
  TPointerState pointer;
  SendEvent(rig.app, other, pointer.Event(K::MouseMove, 10, 10));
  EXPECT_EQ(THintController::Of(*rig.app.App)->HintControl(), box);
  delete other;
  EXPECT_EQ(THintController::Of(*rig.app.App)->HintControl(), nullptr);
  rig.Advance(kHintPause);
  EXPECT_EQ(rig.Shown(), "(none)");
}

TEST(Timers, FireOnTheApplicationsClockWhileEnabled) {
  THeadlessApp app;
  TTimer timer(nullptr);
  int fired = 0;
  timer.SetInterval(100);
  timer.OnTimer = [&fired](TObject*) { ++fired; };
  app.Backend->Clock = 99;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 0);
  app.Backend->Clock = 100;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 1);
  app.Backend->Clock = 150;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 1);
  timer.SetEnabled(false);
  app.Backend->Clock = 1000;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 1);
  // Enabling counts the interval from now.
  timer.SetEnabled(true);
  app.Backend->Clock = 1099;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 1);
  app.Backend->Clock = 1100;
  app.App->ProcessMessages();
  EXPECT_EQ(fired, 2);
}

TEST(Hints, ATerminationRequestEndsTheProgramWhileAHintIsShown) {
  TRig rig;
  rig.Move(40, 40);
  rig.Advance(kHintPause);
  ASSERT_EQ(rig.Shown(), "Save");
  TBackendEvent e;
  e.Kind = K::Terminate;
  rig.app.Backend->Post(e);
  rig.app.App->ProcessMessages();
  EXPECT_TRUE(rig.app.App->Terminated());
}

}  // namespace
