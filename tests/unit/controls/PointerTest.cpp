// The picture button under the pointer: events are injected at the backend, so the form's own routing
// (capture, enter and leave, the click before the mouse-up) delivers them as a user's hand would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;
using MB = TBackendMouseButton;

// The main window's client area in the worked examples.
class TBoardForm : public TTestForm {
 public:
  explicit TBoardForm(TComponent* AOwner) : TTestForm(AOwner, 896, 597) {}
};

// Notes what the mouse-up handling itself left behind, and whether the click came first.
class TSpyButton : public TProbeButton {
 public:
  using TProbeButton::TProbeButton;
  void Paint() override {
    ++Paints;
    TProbeButton::Paint();
  }
  std::vector<std::string> Log;  // "click" and "up", in the order they ran
  TButtonVisualState StateAfterUp = vsNormal;
  int PaintsInUp = 0;
  int Paints = 0;

 protected:
  void Click() override {
    Log.push_back("click");
    TProbeButton::Click();
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    const int before = Paints;
    TProbeButton::MouseUp(Button, Shift, X, Y);
    StateAfterUp = FVisualState;
    PaintsInUp = Paints - before;
    Log.push_back("up");
  }
};

TSystemCursor ShapeOf(TCursor C) {
  switch (C) {
    case crSizeWE: return TSystemCursor::SizeWE;
    case crSizeNS: return TSystemCursor::SizeNS;
    case crSizeNWSE: return TSystemCursor::SizeNWSE;
    case crSizeNESW: return TSystemCursor::SizeNESW;
    default: return TSystemCursor::Arrow;
  }
}

// One button on the board window. Pointer positions are given in the button's client coordinates
// as it stands when the event is posted, which is what the button is told for that event. At a device
// scale the window system reports the last device pixel of that logical pixel.
struct TRig {
  // With Finger, the left button's presses, moves and releases come as one finger's touch instead (a
  // move with nothing pressed, which a finger cannot make, is left out).
  explicit TRig(TRect B = Bounds(20, 20, 236, 196), double Scale = 1, bool Finger = false) : finger(Finger) {
    app.App->SetScale(TDeviceScale(Scale));
    app.App->CreateForm(form);
    form->Show();
    btn = new TSpyButton(nullptr);
    btn->SetParent(form);
    btn->SetBounds(B.Left, B.Top, B.Width(), B.Height());
    window = app.Backend->LastWindow();
    app.App->ProcessMessages();
  }

  void Send(K Kind, int X, int Y, MB Button = MB::Left, bool Double = false) {
    const TDeviceScale& s = app.App->Scale();
    const int64_t x = int64_t{btn->Left()} + X, y = int64_t{btn->Top()} + Y;
    TBackendEvent e = pointer.Event(Kind, s.ToDevice(x + 1) - 1, s.ToDevice(y + 1) - 1, Button, Double);
    if (finger && Button == MB::Left) {
      if (Kind == K::MouseMove && !touching) return;
      touching = Kind != K::MouseUp;
      e.Kind = Kind == K::MouseDown ? K::TouchDown : Kind == K::MouseUp ? K::TouchUp : K::TouchMove;
      e.Finger = 7;
    }
    SendEvent(app, form, e);
  }
  void Move(int X, int Y) { Send(K::MouseMove, X, Y); }
  void Press(int X, int Y, MB Button = MB::Left, bool Double = false) { Send(K::MouseDown, X, Y, Button, Double); }
  void Release(int X, int Y, MB Button = MB::Left) { Send(K::MouseUp, X, Y, Button); }
  TRect BoundsNow() const { return btn->BoundsRect(); }

  THeadlessApp app;
  TBoardForm* form = nullptr;
  TSpyButton* btn = nullptr;
  THeadlessWindow* window = nullptr;
  TPointerState pointer;
  bool finger = false;
  bool touching = false;
};

// ---------------------------------------------------------------------------------------------------
// Zones and pointer shapes

struct TZoneRow {
  int W, H, X, Y;
  TSizingZone Zone;
  TCursor Shape;
};

const TZoneRow kZoneRows[] = {
    // the band boundaries: five pixels on the left and top, four on the right and bottom
    {236, 196, 4, 100, szLeft, crSizeWE},
    {236, 196, 5, 100, szMove, crDefault},
    {236, 196, 231, 100, szMove, crDefault},
    {236, 196, 232, 100, szRight, crSizeWE},
    {236, 196, 100, 4, szTop, crSizeNS},
    {236, 196, 100, 5, szMove, crDefault},
    {236, 196, 100, 191, szMove, crDefault},
    {236, 196, 100, 192, szBottom, crSizeNS},
    // one point in every zone
    {236, 196, 2, 100, szLeft, crSizeWE},
    {236, 196, 100, 2, szTop, crSizeNS},
    {236, 196, 2, 2, szTopLeft, crSizeNWSE},
    {236, 196, 233, 193, szBottomRight, crSizeNWSE},
    {236, 196, 233, 2, szTopRight, crSizeNESW},
    {236, 196, 2, 193, szBottomLeft, crSizeNESW},
    {236, 196, 100, 100, szMove, crDefault},
    {236, 196, 4, 4, szTopLeft, crSizeNWSE},
    {236, 196, 232, 192, szBottomRight, crSizeNWSE},
    // opposite bands overlap: the later test wins
    {8, 196, 4, 100, szRight, crSizeWE},
    {8, 196, 4, 2, szTopRight, crSizeNESW},
    {236, 8, 2, 4, szBottomLeft, crSizeNESW},
    {236, 8, 100, 4, szBottom, crSizeNS},
    {8, 8, 4, 4, szTopRight, crSizeNESW},
};

void CheckZones(double Scale) {
  for (const TZoneRow& r : kZoneRows) {
    SCOPED_TRACE(std::to_string(r.W) + "x" + std::to_string(r.H) + " at (" + std::to_string(r.X) + ", " +
                 std::to_string(r.Y) + ")");
    TRig rig(Bounds(20, 20, r.W, r.H), Scale);
    // Start from a shape of a corner, so a shape left unset cannot pass for the arrow.
    rig.Move(0, 0);
    ASSERT_NE(rig.btn->Cursor(), crDefault);
    rig.Move(r.X, r.Y);
    EXPECT_EQ(rig.btn->Cursor(), r.Shape);
    EXPECT_EQ(rig.window->Cursor(), ShapeOf(r.Shape));
    EXPECT_EQ(rig.btn->FSizingZone, szNone) << "hovering starts no drag";

    rig.Press(r.X, r.Y);
    EXPECT_EQ(rig.btn->FSizingZone, r.Zone);
    EXPECT_EQ(rig.btn->FAnchorX, r.X);
    EXPECT_EQ(rig.btn->FAnchorY, r.Y);
    EXPECT_TRUE(rig.btn->FPressed);
    EXPECT_EQ(rig.btn->FVisualState, vsDown);
    EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, r.W, r.H)) << "a press alone moves nothing";
  }
}

TEST(ButtonPointerZones, HoverShapeAndPressZoneAgreeAtEveryBand) { CheckZones(1); }

TEST(ButtonPointerZones, LeftPressTakesTheFocusOnlyWithTabStop) {
  for (const bool tabStop : {true, false}) {
    SCOPED_TRACE(tabStop ? "TabStop" : "no TabStop");
    TRig rig;
    rig.btn->SetTabStop(tabStop);
    rig.Move(100, 100);
    rig.Press(100, 100);
    EXPECT_EQ(rig.btn->FFocused, tabStop);
    EXPECT_EQ(rig.form->ActiveControl() == rig.btn, tabStop);
    EXPECT_EQ(rig.btn->FVisualState, vsDown);
  }
}

// ---------------------------------------------------------------------------------------------------
// Drags

struct TStep {
  int X, Y;       // where the move event reports the pointer
  TRect Bounds;   // Left, Top, Width, Height afterwards (as Bounds)
  int AnchorX, AnchorY;
};

struct TDragRow {
  const char* What;
  TRect Start;
  int PressX, PressY;
  TSizingZone Zone;
  std::vector<TStep> Moves;
};

const std::vector<TDragRow> kDragRows = {
    {"bottom-right corner dragged twice by (+10, +5)", Bounds(20, 20, 236, 196), 233, 193, szBottomRight,
     {{243, 198, Bounds(20, 20, 246, 201), 243, 198}, {253, 203, Bounds(20, 20, 256, 206), 253, 203}}},
    {"left edge: 10 to the left, then 15 more", Bounds(20, 20, 236, 196), 2, 100, szLeft,
     {{-8, 100, Bounds(10, 20, 246, 196), 2, 100}, {-13, 100, Bounds(-5, 20, 261, 196), 2, 100}}},
    {"right edge shrunk below the minimum, then out again", Bounds(20, 20, 30, 196), 28, 100, szRight,
     {{18, 100, Bounds(20, 20, 20, 196), 18, 100},
      {17, 100, Bounds(20, 20, 20, 196), 17, 100},
      {8, 100, Bounds(20, 20, 20, 196), 8, 100},
      {12, 100, Bounds(20, 20, 24, 196), 12, 100}}},
    {"left edge shrunk below the minimum pushes the right edge", Bounds(100, 20, 30, 196), 2, 100, szLeft,
     {{17, 100, Bounds(115, 20, 20, 196), 2, 100}}},
    {"top edge", Bounds(20, 50, 236, 196), 100, 2, szTop, {{100, -8, Bounds(20, 40, 236, 206), 100, 2}}},
    {"top edge shrunk below the minimum", Bounds(20, 50, 236, 30), 100, 2, szTop,
     {{100, 20, Bounds(20, 68, 236, 20), 100, 2}}},
    {"bottom edge out, then back in", Bounds(20, 20, 236, 196), 100, 193, szBottom,
     {{100, 203, Bounds(20, 20, 236, 206), 100, 203}, {100, 100, Bounds(20, 20, 236, 103), 100, 100}}},
    {"bottom edge shrunk below the minimum", Bounds(20, 20, 236, 196), 100, 193, szBottom,
     {{100, 10, Bounds(20, 20, 236, 20), 100, 10}}},
    {"top-left corner", Bounds(50, 50, 236, 196), 2, 2, szTopLeft, {{-8, -3, Bounds(40, 45, 246, 201), 2, 2}}},
    {"top-left corner shrunk below the minimum both ways", Bounds(50, 50, 30, 30), 2, 2, szTopLeft,
     {{20, 20, Bounds(68, 68, 20, 20), 2, 2}}},
    {"top-right corner", Bounds(20, 50, 236, 196), 233, 2, szTopRight,
     {{243, -3, Bounds(20, 45, 246, 201), 243, 2}}},
    {"bottom-left corner", Bounds(50, 20, 236, 196), 2, 193, szBottomLeft,
     {{-8, 198, Bounds(40, 20, 246, 201), 2, 198}}},
    {"move, then an event at the same screen position", Bounds(200, 200, 236, 196), 100, 100, szMove,
     {{130, 60, Bounds(230, 160, 236, 196), 100, 100}, {100, 100, Bounds(230, 160, 236, 196), 100, 100}}},
    {"a small button moved keeps its size", Bounds(100, 100, 12, 12), 6, 6, szMove,
     {{16, 16, Bounds(110, 110, 12, 12), 6, 6}}},
    {"the bottom edge of a narrow button leaves its width alone", Bounds(100, 100, 12, 196), 6, 193, szBottom,
     {{6, 203, Bounds(100, 100, 12, 206), 6, 203}}},
};

void CheckDrags(double Scale, bool Finger = false) {
  for (const TDragRow& r : kDragRows) {
    SCOPED_TRACE(r.What);
    TRig rig(r.Start, Scale, Finger);
    rig.Move(r.PressX, r.PressY);
    const TCursor shapeAtPress = rig.btn->Cursor();
    rig.Press(r.PressX, r.PressY);
    ASSERT_EQ(rig.btn->FSizingZone, r.Zone);
    for (size_t i = 0; i < r.Moves.size(); ++i) {
      const TStep& s = r.Moves[i];
      SCOPED_TRACE("move " + std::to_string(i + 1));
      rig.Move(s.X, s.Y);
      EXPECT_EQ(rig.BoundsNow(), s.Bounds);
      EXPECT_EQ(rig.btn->FAnchorX, s.AnchorX);
      EXPECT_EQ(rig.btn->FAnchorY, s.AnchorY);
      EXPECT_EQ(rig.btn->FSizingZone, r.Zone);
      EXPECT_EQ(rig.btn->Cursor(), shapeAtPress) << "the shape holds during a drag";
    }
  }
}

TEST(ButtonPointerDrag, EachZoneMovesItsEdgesAndAnchors) { CheckDrags(1); }

TEST(ButtonPointerDrag, BottomRightWorkedExampleEndsHotAfterTheClick) {
  TRig rig;
  rig.Move(233, 193);
  rig.Press(233, 193);
  EXPECT_TRUE(rig.btn->FFocused);
  rig.Move(243, 198);
  rig.Move(253, 203);
  rig.Release(253, 203);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"click", "up"}));
  EXPECT_EQ(rig.btn->StateAfterUp, vsHot);
  EXPECT_EQ(rig.btn->FVisualState, vsHot);
  EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, 256, 206));
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
  EXPECT_FALSE(rig.btn->FPressed);
}

TEST(ButtonPointerDrag, LeftEdgeWorkedExampleIsPulledBackOnRelease) {
  TRig rig;
  rig.Press(2, 100);
  rig.Move(-8, 100);
  rig.Move(-13, 100);
  ASSERT_EQ(rig.BoundsNow(), Bounds(-5, 20, 261, 196));
  // The pointer is now outside the window, three pixels left of it; the capture still delivers.
  rig.Release(2, 100);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"click", "up"}));
  EXPECT_EQ(rig.BoundsNow(), Bounds(0, 20, 261, 196));
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
}

TEST(ButtonPointerDrag, AfterTheReleaseMovesOnlyShowTheShape) {
  TRig rig;
  rig.Press(100, 100);
  rig.Move(110, 100);
  rig.Release(100, 100);
  ASSERT_EQ(rig.BoundsNow(), Bounds(30, 20, 236, 196));
  rig.Move(2, 2);
  EXPECT_EQ(rig.BoundsNow(), Bounds(30, 20, 236, 196));
  EXPECT_EQ(rig.btn->Cursor(), crSizeNWSE);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::SizeNWSE);
}

TEST(ButtonPointerDrag, DoubleClicksSecondPressStartsADragLikeAnyPress) {
  TRig rig;
  TShiftState shiftAtDown;
  rig.btn->OnMouseDown = [&](TObject*, TMouseButton, TShiftState Shift, int, int) { shiftAtDown = Shift; };
  rig.Press(233, 193);
  rig.Release(233, 193);
  ASSERT_EQ(rig.btn->FSizingZone, szNone);
  rig.Press(233, 193, MB::Left, true);
  EXPECT_TRUE(shiftAtDown.Contains(ssDouble));
  EXPECT_TRUE(rig.btn->FPressed);
  EXPECT_EQ(rig.btn->FVisualState, vsDown);
  EXPECT_EQ(rig.btn->FSizingZone, szBottomRight);
  rig.Move(243, 198);
  EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, 246, 201));
}

// ---------------------------------------------------------------------------------------------------
// The release

struct TPullBackRow {
  int Left, Top;          // where the drag leaves the button
  int WantLeft, WantTop;  // after the release
};

void CheckPullBack(double Scale, bool Finger = false) {
  const TPullBackRow rows[] = {
      {-300, 20, 0, 20},    {1000, 20, 886, 20},  {20, 700, 20, 587}, {896, 20, 896, 20},
      {897, 20, 886, 20},   {20, 597, 20, 597},   {20, 598, 20, 587}, {-300, 700, 0, 587},
      {1000, -50, 886, 0},  {-1, -1, 0, 0},       {880, 580, 880, 580},
  };
  for (const TPullBackRow& r : rows) {
    SCOPED_TRACE("dragged to (" + std::to_string(r.Left) + ", " + std::to_string(r.Top) + ")");
    TRig rig(Bounds(20, 20, 236, 196), Scale, Finger);
    rig.Press(100, 100);
    rig.Move(100 + r.Left - 20, 100 + r.Top - 20);
    ASSERT_EQ(rig.BoundsNow(), Bounds(r.Left, r.Top, 236, 196));
    rig.Release(100, 100);
    EXPECT_EQ(rig.BoundsNow(), Bounds(r.WantLeft, r.WantTop, 236, 196));
  }
}

TEST(ButtonPointerRelease, PullsTheButtonBackByLeftAndTopOnly) { CheckPullBack(1); }

struct TBorderReleaseRow {
  int X, Y;
  bool Clicked;
  TButtonVisualState AfterUp;
};

TEST(ButtonPointerRelease, OnlyAStrictlyInsideReleaseChangesTheLook) {
  const TBorderReleaseRow rows[] = {
      {0, 100, true, vsNormal},     // the click's rectangle holds the left column; the click sets normal
      {100, 0, true, vsNormal},     // and the top row
      {0, 0, true, vsNormal},
      {236, 100, false, vsDown},    // X = Width: no click, look unchanged
      {100, 196, false, vsDown},    // Y = Height
      {-1, 100, false, vsDown},
      {1, 1, true, vsHot},
      {235, 195, true, vsHot},
  };
  for (const TBorderReleaseRow& r : rows) {
    SCOPED_TRACE("release at (" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ")");
    TRig rig;
    rig.Press(100, 100);
    rig.Release(r.X, r.Y);
    EXPECT_EQ(rig.btn->Log, r.Clicked ? (std::vector<std::string>{"click", "up"}) : (std::vector<std::string>{"up"}));
    EXPECT_EQ(rig.btn->StateAfterUp, r.AfterUp);
    EXPECT_GE(rig.btn->PaintsInUp, 1) << "the mouse-up handling paints whatever the look";
    EXPECT_FALSE(rig.btn->FPressed);
    EXPECT_EQ(rig.btn->FSizingZone, szNone);
  }
}

// ---------------------------------------------------------------------------------------------------
// Other buttons than the left one

TEST(ButtonPointerRightButton, PressOnlyRaisesTheEvent) {
  TRig rig;
  std::vector<std::string> downs;
  rig.btn->OnMouseDown = [&](TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    EXPECT_EQ(Sender, rig.btn);
    downs.push_back(std::to_string(Button) + "@" + std::to_string(X) + "," + std::to_string(Y));
  };
  rig.Move(2, 2);
  ASSERT_EQ(rig.btn->FVisualState, vsHot);
  const int paints = rig.btn->Paints, invalidates = rig.btn->Invalidates;
  rig.Press(2, 2, MB::Right);
  EXPECT_EQ(downs, (std::vector<std::string>{std::to_string(mbRight) + "@2,2"}));
  EXPECT_FALSE(rig.btn->FPressed);
  EXPECT_EQ(rig.btn->FVisualState, vsHot);
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
  EXPECT_EQ(rig.btn->FAnchorX, 0);
  EXPECT_EQ(rig.btn->FAnchorY, 0);
  EXPECT_FALSE(rig.btn->FFocused);
  EXPECT_EQ(rig.form->ActiveControl(), nullptr);
  EXPECT_EQ(rig.btn->Paints, paints);
  EXPECT_EQ(rig.btn->Invalidates, invalidates);
  // Its release runs the whole mouse-up handling, without a click.
  rig.Release(2, 2, MB::Right);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up"}));
  EXPECT_EQ(rig.btn->StateAfterUp, vsHot);
  EXPECT_GT(rig.btn->Invalidates, invalidates);
}

TEST(ButtonPointerRightButton, ReleaseDuringALeftDragEndsTheDrag) {
  TRig rig;
  rig.Press(100, 100);
  rig.Move(-50, 100);
  ASSERT_EQ(rig.BoundsNow(), Bounds(-130, 20, 236, 196));
  rig.Press(100, 100, MB::Right);
  EXPECT_EQ(rig.btn->FSizingZone, szMove);
  rig.Release(100, 100, MB::Right);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up"}));
  EXPECT_FALSE(rig.btn->FPressed);
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
  EXPECT_EQ(rig.BoundsNow(), Bounds(0, 20, 236, 196)) << "the right release pulls back too";
  EXPECT_EQ(rig.btn->StateAfterUp, vsHot);

  // The left button is still held: moves now only show the shape.
  ASSERT_EQ(rig.pointer.Held, 1u);
  rig.Move(2, 100);
  EXPECT_EQ(rig.BoundsNow(), Bounds(0, 20, 236, 196));
  EXPECT_EQ(rig.btn->Cursor(), crSizeWE);
  rig.Move(100, 100);
  EXPECT_EQ(rig.BoundsNow(), Bounds(0, 20, 236, 196));
  EXPECT_EQ(rig.btn->Cursor(), crDefault);
  // The left press still ends in a click when released over the button.
  rig.Release(100, 100);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up", "click", "up"}));
}

// ---------------------------------------------------------------------------------------------------
// Looks while the pointer comes and goes

struct TLookRow {
  const char* What;
  bool HotTrack, Designing;
  TButtonVisualState Enter, Press, Leave, ReEnter, Release;
};

TEST(ButtonPointerLooks, EnterAndLeaveDuringAPress) {
  const TLookRow rows[] = {
      {"hot tracking", true, false, vsHot, vsDown, vsNormal, vsDown, vsHot},
      {"no hot tracking", false, false, vsNormal, vsDown, vsNormal, vsNormal, vsNormal},
      {"being designed", true, true, vsNormal, vsDown, vsNormal, vsNormal, vsHot},
  };
  for (const TLookRow& r : rows) {
    SCOPED_TRACE(r.What);
    TRig rig(Bounds(200, 20, 236, 196));
    rig.btn->SetHotTrack(r.HotTrack);
    rig.btn->SetDesigning(r.Designing);
    const int paints = rig.btn->Paints;
    rig.Move(233, 100);
    EXPECT_EQ(rig.btn->FVisualState, r.Enter);
    EXPECT_EQ(rig.btn->Paints > paints, r.Enter != vsNormal) << "an enter that changes nothing paints nothing";
    rig.Press(233, 100);  // the right edge
    EXPECT_EQ(rig.btn->FVisualState, r.Press);
    // Shrinking stops at 20 pixels, which leaves the pointer outside the button but in the window.
    rig.Move(-50, 100);
    ASSERT_EQ(rig.BoundsNow(), Bounds(200, 20, 20, 196));
    EXPECT_TRUE(rig.btn->FPressed);
    EXPECT_EQ(rig.btn->FVisualState, r.Leave);
    rig.Move(10, 100);
    ASSERT_EQ(rig.BoundsNow(), Bounds(200, 20, 80, 196));
    EXPECT_EQ(rig.btn->FVisualState, r.ReEnter);
    rig.Release(10, 100);
    EXPECT_EQ(rig.btn->FVisualState, r.Release);
  }
}

TEST(ButtonPointerLooks, ADragOverAButtonAboveKeepsTheLooksAndTheShape) {
  TRig rig;
  auto* above = new TSpyButton(nullptr);
  above->SetParent(rig.form);
  above->SetBounds(100, 100, 236, 196);
  rig.app.App->ProcessMessages();
  rig.Move(233, 30);  // the right edge, above the other button's top
  ASSERT_EQ(rig.window->Cursor(), TSystemCursor::SizeWE);
  rig.Press(233, 30);
  ASSERT_EQ(rig.btn->FVisualState, vsDown);
  // Down over the button above: the edge follows the pointer, which stays inside the dragged button.
  for (int step = 1; step <= 4; ++step) {
    rig.Move(rig.btn->Width() - 3 + 20, 30 + 30 * step);
    SCOPED_TRACE(step);
    EXPECT_EQ(rig.btn->FVisualState, vsDown);
    EXPECT_EQ(above->FVisualState, vsNormal);
    EXPECT_EQ(rig.window->Cursor(), TSystemCursor::SizeWE);
  }
  EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, 316, 196));
  // Below its own rectangle, over the button above only: the dragged one leaves, no other is entered.
  rig.Move(rig.btn->Width() - 3, 220);
  EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, 316, 196));
  EXPECT_EQ(rig.form->ControlUnderPointer(), nullptr);
  EXPECT_EQ(rig.btn->FVisualState, vsNormal);
  EXPECT_EQ(above->FVisualState, vsNormal);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::SizeWE);
  // Back inside it, under the button above: pressed again.
  rig.Move(rig.btn->Width() - 3, 150);
  EXPECT_EQ(rig.btn->FVisualState, vsDown);
  EXPECT_EQ(above->FVisualState, vsNormal);
  rig.Move(rig.btn->Width() - 3, 220);
  // The release lights up the button under the pointer.
  rig.Release(rig.btn->Width() - 3, 220);
  EXPECT_EQ(rig.form->ControlUnderPointer(), above);
  EXPECT_EQ(above->FVisualState, vsHot);
  EXPECT_EQ(rig.btn->FVisualState, vsNormal);
}

TEST(ButtonPointerRelease, PullsBackByTheWindowsSizeAtTheRelease) {
  TRig rig;
  rig.app.Backend->UserResize(rig.window, 1200, 800);
  rig.app.App->ProcessMessages();
  rig.Press(100, 100);
  rig.Move(100 + 1000 - 20, 100 + 700 - 20);
  rig.Release(100, 100);
  // Inside the larger window it stays.
  EXPECT_EQ(rig.BoundsNow(), Bounds(1000, 700, 236, 196));
  // A smaller window moves nothing; the next release pulls back by the size then.
  rig.app.Backend->UserResize(rig.window, 500, 400);
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.BoundsNow(), Bounds(1000, 700, 236, 196));
  rig.btn->SetBounds(40, 40, 236, 196);
  rig.Press(100, 100);
  rig.Move(100 + 600 - 40, 100 + 300 - 40);
  rig.Release(100, 100);
  EXPECT_EQ(rig.BoundsNow(), Bounds(490, 300, 236, 196));
}

TEST(ButtonPointerLooks, LeavingTheWindowGivesTheNormalLook) {
  TRig rig;
  rig.Move(100, 100);
  ASSERT_EQ(rig.btn->FVisualState, vsHot);
  TBackendEvent e;
  e.Kind = K::PointerLeftWindow;
  e.WindowId = rig.form->Window()->Id();
  rig.app.Backend->Post(e);
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.btn->FVisualState, vsNormal);
}

}  // namespace

namespace {

// The same zones, drags and pull-backs with the window at a device scale: every width, band and limit is
// in logical pixels whatever the device pixels are.
TEST(ButtonPointerAtADeviceScale, ZonesDragsAndPullBackAreInLogicalPixels) {
  for (const double scale : {2.0, 1.5, 1080.0 / 597.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    CheckZones(scale);
    CheckDrags(scale);
    CheckPullBack(scale);
  }
}

TEST(ButtonPointerAtADeviceScale, TheWorkedExampleInDevicePixelsAndTheWindowsLogicalSize) {
  TRig rig(Bounds(20, 20, 236, 196), 2);
  EXPECT_EQ(rig.window->Bounds().Width(), 2 * 896);
  // The left edge's band is five logical pixels: device pixel 49 (logical 24) is in it, 50 (25) is not.
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseMove, 2 * 20 + 9, 2 * 100));
  EXPECT_EQ(rig.btn->Cursor(), crSizeWE);
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseMove, 2 * 20 + 10, 2 * 100));
  EXPECT_EQ(rig.btn->Cursor(), crDefault);
  // Left edge 10, then 15 more to the left, as device pixels from the window system.
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseMove, 2 * 22, 2 * 120));
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseDown, 2 * 22, 2 * 120));
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseMove, 2 * 12, 2 * 120));
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseMove, 2 * -3 + 1, 2 * 120));
  ASSERT_EQ(rig.BoundsNow(), Bounds(-5, 20, 261, 196));
  SendEvent(rig.app, rig.form, rig.pointer.Event(K::MouseUp, 2 * -3 + 1, 2 * 120));
  EXPECT_EQ(rig.BoundsNow(), Bounds(0, 20, 261, 196));
  // A window the user made 2400 x 1600 device pixels is 1200 x 800 logical ones: the pull-back uses those.
  rig.app.Backend->UserResize(rig.window, 2400, 1600);
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.form->ClientWidth(), 1200);
  EXPECT_EQ(rig.form->ClientHeight(), 800);
  rig.Press(100, 100);
  rig.Move(100 + 1300, 100 + 900);
  rig.Release(100, 100);
  EXPECT_EQ(rig.BoundsNow(), Bounds(1190, 790, 261, 196));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------
// Fingers

TEST(ButtonTouch, OneFingerDragsResizesAndPullsBackAsTheLeftButtonDoes) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    CheckDrags(scale, true);
    CheckPullBack(scale, true);
  }
}

TEST(ButtonTouch, ALiftInsideClicksAndLeavesNoHotLookAndNoShape) {
  TRig rig(Bounds(20, 20, 236, 196), 1, true);
  const TSystemCursor shape = rig.window->Cursor();
  rig.Press(233, 193);
  EXPECT_EQ(rig.btn->FVisualState, vsDown);
  EXPECT_TRUE(rig.btn->FFocused);
  rig.Move(243, 198);
  rig.Release(243, 198);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"click", "up"}));
  EXPECT_EQ(rig.btn->StateAfterUp, vsHot) << "the release's own handling is the mouse's";
  EXPECT_EQ(rig.btn->FVisualState, vsNormal) << "nothing hovers under a finger once it lifts";
  EXPECT_EQ(rig.BoundsNow(), Bounds(20, 20, 246, 201));
  EXPECT_EQ(rig.window->Cursor(), shape) << "a finger sets no pointer shape";
  EXPECT_EQ(rig.form->ControlUnderPointer(), nullptr);
}

// Two fingers, a mouse: each drag goes on its own, in any interleaving.
TEST(ButtonTouch, SeveralFingersAndTheMouseDragSeveralPicturesAtOnce) {
  THeadlessApp app;
  TBoardForm* form = nullptr;
  app.App->CreateForm(form);
  form->Show();
  auto* a = new TSpyButton(nullptr);
  auto* b = new TSpyButton(nullptr);
  auto* c = new TSpyButton(nullptr);
  for (auto [button, left] : {std::pair{a, 20}, {b, 300}, {c, 580}}) {
    button->SetParent(form);
    button->SetBounds(left, 20, 236, 196);
  }
  app.App->ProcessMessages();
  TPointerState mouse;
  auto touch = [&](K kind, int64_t finger, int x, int y) { SendEvent(app, form, FingerEvent(kind, finger, x, y)); };
  auto button = [&](K kind, int x, int y) { SendEvent(app, form, mouse.Event(kind, x, y)); };
  touch(K::TouchDown, 1, 100, 100);  // a's middle
  touch(K::TouchDown, 2, 400, 100);  // b's middle
  button(K::MouseMove, 700, 100);    // c's middle
  button(K::MouseDown, 700, 100);
  for (int i = 1; i <= 5; ++i) {
    touch(K::TouchMove, 2, 400 + 3 * i, 100 + 10 * i);
    button(K::MouseMove, 700 - 2 * i, 100 + 5 * i);
    touch(K::TouchMove, 1, 100 + 10 * i, 100 + 2 * i);
  }
  // A third finger on the picture the mouse holds is left out.
  touch(K::TouchDown, 3, 690, 150);
  touch(K::TouchMove, 3, 720, 190);
  touch(K::TouchUp, 2, 415, 150);
  button(K::MouseUp, 690, 125);
  touch(K::TouchUp, 1, 150, 110);
  touch(K::TouchUp, 3, 720, 190);
  EXPECT_EQ(a->BoundsRect(), Bounds(70, 30, 236, 196));
  EXPECT_EQ(b->BoundsRect(), Bounds(315, 70, 236, 196));
  EXPECT_EQ(c->BoundsRect(), Bounds(570, 45, 236, 196));
  for (TSpyButton* s : {a, b, c}) EXPECT_EQ(s->Log, (std::vector<std::string>{"click", "up"}));
  // The mouse cannot take a picture a finger holds.
  touch(K::TouchDown, 4, 100, 60);
  button(K::MouseMove, 110, 70);
  button(K::MouseDown, 110, 70);
  button(K::MouseMove, 300, 300);
  button(K::MouseUp, 300, 300);
  EXPECT_EQ(a->BoundsRect(), Bounds(70, 30, 236, 196));
  touch(K::TouchUp, 4, 100, 60);
  EXPECT_EQ(a->Log.size(), 4u);
}

TEST(ButtonTouch, ACancelledTouchEndsTheDragWithoutAClick) {
  TRig rig(Bounds(20, 20, 236, 196), 1, true);
  rig.Press(100, 100);
  rig.Move(130, 110);
  ASSERT_EQ(rig.BoundsNow(), Bounds(50, 30, 236, 196));
  TBackendEvent cancel;
  cancel.Kind = K::TouchCancel;
  cancel.Finger = 7;
  cancel.X = rig.btn->Left() + 100;
  cancel.Y = rig.btn->Top() + 100;
  SendEvent(rig.app, rig.form, cancel);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up"}));
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
  EXPECT_EQ(rig.BoundsNow(), Bounds(50, 30, 236, 196));
  EXPECT_EQ(rig.btn->FVisualState, vsNormal);
  // A later touch is a new one.
  rig.touching = false;
  rig.Press(100, 100);
  rig.Release(100, 100);
  EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up", "click", "up"}));
}

TEST(ButtonTouch, APictureThatGoesWhileHeldIsForgottenByTheFinger) {
  TRig rig(Bounds(20, 20, 236, 196), 1, true);
  rig.Press(100, 100);
  delete rig.btn;
  auto* other = new TSpyButton(nullptr);
  other->SetParent(rig.form);
  other->SetBounds(20, 20, 236, 196);
  TBackendEvent e;
  e.Finger = 7;
  e.X = 150;
  e.Y = 150;
  for (const K kind : {K::TouchMove, K::TouchUp}) {
    e.Kind = kind;
    SendEvent(rig.app, rig.form, e);
  }
  // The finger's moves and lift reach nothing, not even what now lies under it.
  EXPECT_TRUE(other->Log.empty());
  EXPECT_EQ(other->BoundsRect(), Bounds(20, 20, 236, 196));
}

}  // namespace

namespace {

// Press and hold: half a second within a few pixels opens the context popup where the finger is, and the
// press clicks nothing; moving away, lifting early or a second finger keeps it an ordinary touch.
TEST(ButtonTouch, PressAndHoldOpensTheContextPopupInsteadOfAClick) {
  struct TCase {
    const char* What;
    int MoveX, MoveY;  // after the touch, before the time is up
    bool LiftEarly, SecondFinger;
    bool Opens;
  };
  const TCase cases[] = {
      {"still", 0, 0, false, false, true},
      {"a few pixels of wobble", 8, -8, false, false, true},
      {"moved away", 9, 0, false, false, false},
      {"lifted before the time", 0, 0, true, false, false},
      {"a second finger", 0, 0, false, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TRig rig(Bounds(20, 20, 236, 196), 1, true);
    std::vector<TPoint> popups;
    rig.btn->OnContextPopup = [&](TObject*, TPoint at, bool& handled) {
      popups.push_back(at);
      handled = true;
    };
    rig.Press(100, 100);
    if (c.MoveX || c.MoveY) rig.Move(100 + c.MoveX, 100 + c.MoveY);
    if (c.SecondFinger) {
      TBackendEvent e;
      e.Kind = K::TouchDown;
      e.Finger = 8;
      e.X = 500;
      e.Y = 500;
      SendEvent(rig.app, rig.form, e);
    }
    if (c.LiftEarly) rig.Release(100, 100);
    rig.app.Backend->Clock += 499;
    rig.app.App->ProcessMessages();
    EXPECT_TRUE(popups.empty()) << "before the time is up";
    rig.app.Backend->Clock += 1;
    rig.app.App->ProcessMessages();
    if (!c.Opens) {
      EXPECT_TRUE(popups.empty());
      continue;
    }
    ASSERT_EQ(popups.size(), 1u);
    // In the control's coordinates, where the finger is now (the drag moved the control with it).
    EXPECT_EQ(popups[0], Point(100, 100));
    EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up"}));
    EXPECT_EQ(rig.btn->FSizingZone, szNone);
    EXPECT_EQ(rig.btn->FVisualState, vsNormal);
    // The finger's later moves and lift reach nothing.
    const TRect bounds = rig.BoundsNow();
    rig.Move(150, 150);
    rig.Release(150, 150);
    EXPECT_EQ(rig.BoundsNow(), bounds);
    EXPECT_EQ(rig.btn->Log, (std::vector<std::string>{"up"}));
  }
}

}  // namespace

namespace {

// Two fingers on one picture: it grows and shrinks about their middle and goes along with them.
struct TPinchRig {
  TPinchRig() {
    app.App->CreateForm(form);
    form->Show();
    btn = new TSpyButton(nullptr);
    btn->SetParent(form);
    btn->SetBounds(100, 100, 200, 100);
    app.App->ProcessMessages();
  }
  void Touch(K Kind, int64_t Finger, int X, int Y) { SendEvent(app, form, FingerEvent(Kind, Finger, X, Y)); }
  THeadlessApp app;
  TBoardForm* form = nullptr;
  TSpyButton* btn = nullptr;
};

TEST(ButtonTouch, TwoFingersPinchAndSpreadThePictureAboutTheirMiddle) {
  struct TStep {
    int64_t Finger;
    int X, Y;
    TRect Bounds;  // afterwards
  };
  struct TCase {
    const char* What;
    std::vector<TStep> Steps;
  };
  // The fingers go down at (150, 150) and (250, 150): 100 apart, their middle the picture's.
  const TCase cases[] = {
      {"spread to twice the distance", {{2, 350, 150, Bounds(50, 50, 400, 200)}}},
      {"pinched below the smallest size", {{2, 160, 150, Bounds(145, 140, 20, 20)}}},
      // One finger at a time: 82 apart about (210, 160) in between, then 100 apart again.
      {"both moved by (20, 20)", {{1, 170, 170, Bounds(128, 119, 164, 82)}, {2, 270, 170, Bounds(120, 120, 200, 100)}}},
      {"spread, then back", {{2, 450, 150, Bounds(0, 0, 600, 300)}, {2, 250, 150, Bounds(100, 100, 200, 100)}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TPinchRig rig;
    rig.Touch(K::TouchDown, 1, 150, 150);
    rig.Touch(K::TouchDown, 2, 250, 150);
    EXPECT_EQ(rig.btn->BoundsRect(), Bounds(100, 100, 200, 100)) << "the second finger alone moves nothing";
    for (const TStep& s : c.Steps) {
      rig.Touch(K::TouchMove, s.Finger, s.X, s.Y);
      EXPECT_EQ(rig.btn->BoundsRect(), s.Bounds) << "after finger " << s.Finger << " to " << s.X << ", " << s.Y;
    }
  }
}

TEST(ButtonTouch, LiftingOneFingerOfAPinchGoesOnAsADragAndTheLastLiftPullsBack) {
  TPinchRig rig;
  rig.Touch(K::TouchDown, 1, 150, 150);
  rig.Touch(K::TouchDown, 2, 250, 150);
  // Both fingers far to the left: the picture's left edge beyond the window.
  rig.Touch(K::TouchMove, 1, -50, 150);
  rig.Touch(K::TouchMove, 2, 50, 150);
  ASSERT_EQ(rig.btn->BoundsRect(), Bounds(-100, 100, 200, 100));
  rig.Touch(K::TouchUp, 2, 50, 150);
  // Finger 1 drags on from where it stands.
  rig.Touch(K::TouchMove, 1, -40, 160);
  EXPECT_EQ(rig.btn->BoundsRect(), Bounds(-90, 110, 200, 100));
  rig.Touch(K::TouchUp, 1, -40, 160);
  EXPECT_EQ(rig.btn->BoundsRect(), Bounds(0, 110, 200, 100));
  // A pinch is no tap: no click at any lift.
  for (const std::string& logged : rig.btn->Log) EXPECT_NE(logged, "click");
  EXPECT_EQ(rig.btn->FSizingZone, szNone);
}

TEST(ButtonTouch, AGestureTheHandlerTakesLeavesThePictureAlone) {
  TPinchRig rig;
  std::vector<TGestureEventInfo> seen;
  rig.btn->OnGesture = [&](TObject*, const TGestureEventInfo& info, bool& handled) {
    seen.push_back(info);
    handled = true;
  };
  rig.Touch(K::TouchDown, 1, 150, 150);
  rig.Touch(K::TouchDown, 2, 250, 150);
  rig.Touch(K::TouchMove, 2, 350, 170);
  rig.Touch(K::TouchUp, 1, 150, 150);
  EXPECT_EQ(rig.btn->BoundsRect(), Bounds(100, 100, 200, 100));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].Flags.Contains(gfBegin));
  EXPECT_EQ(seen[0].Location, Point(200, 150));
  EXPECT_EQ(seen[0].Distance, 100);
  EXPECT_TRUE(seen[1].Flags.Empty());
  EXPECT_EQ(seen[1].Location, Point(250, 160));
  EXPECT_EQ(seen[1].Distance, 201);
  EXPECT_TRUE(seen[2].Flags.Contains(gfEnd));
}

}  // namespace
