// Drag-and-drop and docking through input at the backend seam: the events' order and arguments, the
// pointer shape, and what the drag modes leave to the control's own pointer handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/VOLPDesignButton.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/ui/core/Seams.h"
#include "platform/ui/dragdrop/DragSession.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;
using TLog = std::vector<std::string>;

std::string Pt(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
std::string NameOf(TObject* O) {
  auto* c = dynamic_cast<TComponent*>(O);
  return c ? c->Name() : O ? "object" : "nil";
}
std::string StateText(TDragState S) { return S == dsDragEnter ? "enter" : S == dsDragMove ? "move" : "leave"; }

// Logs every drag event it raises; Accept says what it answers a drag over it, none: no handler.
class TSpy : public TCustomControl {
 public:
  TSpy(TWinControl* AParent, const std::string& AName, TRect R, TLog& Log, int Accept) : TCustomControl(nullptr) {
    SetName(AName);
    SetParent(AParent);
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    OnMouseDown = [&Log, AName](TObject*, TMouseButton, TShiftState, int X, int Y) { Log.push_back(AName + " down " + Pt(X, Y)); };
    OnMouseUp = [&Log, AName](TObject*, TMouseButton, TShiftState, int X, int Y) { Log.push_back(AName + " up " + Pt(X, Y)); };
    OnClick = [&Log, AName](TObject*) { Log.push_back(AName + " click"); };
    OnStartDrag = [&Log, AName](TObject*, TDragObject*&) { Log.push_back(AName + " start"); };
    OnStartDock = [&Log, AName](TObject*, TDragDockObject*&) { Log.push_back(AName + " startdock"); };
    if (Accept >= 0)
      OnDragOver = [&Log, AName, Accept](TObject*, TObject* Source, int X, int Y, TDragState S, bool& A) {
        Log.push_back(AName + " over " + StateText(S) + " " + Pt(X, Y) + " from " + NameOf(Source));
        A = Accept != 0;
      };
    OnDragDrop = [&Log, AName](TObject*, TObject* Source, int X, int Y) {
      Log.push_back(AName + " drop " + Pt(X, Y) + " from " + NameOf(Source));
    };
    OnEndDrag = [&Log, AName](TObject*, TObject* Target, int X, int Y) {
      Log.push_back(AName + " end " + NameOf(Target) + " " + Pt(X, Y));
    };
    OnEndDock = [&Log, AName](TObject*, TObject* Target, int X, int Y) {
      Log.push_back(AName + " enddock " + NameOf(Target) + " " + Pt(X, Y));
    };
    OnDockDrop = [&Log, AName](TObject*, TDragDockObject* Source, int X, int Y) {
      Log.push_back(AName + " dockdrop " + Pt(X, Y) + " from " + NameOf(Source->Control()));
    };
  }
};

// A 300 x 200 form: S (20, 20, 60 x 60) refuses drops, T (150, 20, 80 x 80) accepts them, N (150, 120,
// 80 x 60) has no drag handler.
struct TRig {
  TRig() {
    TDragSession::Install(*app.App);
    app.App->CreateForm(form);
    s = new TSpy(form, "S", Bounds(20, 20, 60, 60), log, 0);
    t = new TSpy(form, "T", Bounds(150, 20, 80, 80), log, 1);
    n = new TSpy(form, "N", Bounds(150, 120, 80, 60), log, -1);
    form->Show();
    app.App->ProcessMessages();
    window = app.Backend->LastWindow();
  }
  void Send(K Kind, int X, int Y) { SendEvent(app, form, pointer.Event(Kind, X, Y)); }
  void Finger(K Kind, int64_t Id, int X, int Y) { SendEvent(app, form, FingerEvent(Kind, Id, X, Y)); }
  void Key(uint16_t Vk) {
    SendEvent(app, form, KeyEvent(K::KeyDown, Vk));
    SendEvent(app, form, KeyEvent(K::KeyUp, Vk));
  }

  TLog log;
  THeadlessApp app;
  TTestForm* form = nullptr;
  TSpy *s, *t, *n;
  THeadlessWindow* window = nullptr;
  TPointerState pointer;
};

TEST(DragDefaults, AsThePlatformDeclaresThem) {
  TRig rig;
  EXPECT_EQ(rig.s->DragMode(), dmManual);
  EXPECT_EQ(rig.s->DragKind(), dkDrag);
  EXPECT_EQ(rig.s->DragCursor(), crDrag);
  EXPECT_EQ(crDrag, -12);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_FALSE(rig.form->DockSite());
  EXPECT_EQ(rig.s->PopupMenu(), nullptr);
}

TEST(DragAutomatic, DroppedOnATargetThatAccepts) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseMove, 50, 50);
  rig.Send(K::MouseDown, 50, 50);
  EXPECT_TRUE(rig.s->Dragging());
  rig.Send(K::MouseMove, 160, 30);
  rig.Send(K::MouseMove, 170, 40);
  rig.Send(K::MouseUp, 170, 40);
  EXPECT_FALSE(rig.s->Dragging());
  // The press is the drag's, not the control's: no mouse-down, mouse-up or click.
  // A target that the pointer leaves hears where the pointer went, in its own coordinates.
  EXPECT_EQ(rig.log, (TLog{"S start", "S over enter 30,30 from S", "S over leave 140,10 from S",
                           "T over enter 10,10 from S", "T over move 20,20 from S", "T over leave 20,20 from S",
                           "T drop 20,20 from S", "S end T 20,20"}));
}

TEST(DragAutomatic, RefusedOrNowhereEndsWithoutTarget) {
  struct TRow {
    TPoint Release;
    TLog Tail;
  };
  const TRow kRows[] = {
      {{170, 140}, {"S end nil 0,0"}},                                              // no handler: refuses
      {{50, 50}, {"S over enter 30,30 from S", "S over leave 30,30 from S", "S end nil 0,0"}},  // refuses
      {{120, 150}, {"S end nil 0,0"}},                                              // the form itself
  };
  for (const TRow& row : kRows) {
    TRig rig;
    rig.s->SetDragMode(dmAutomatic);
    rig.Send(K::MouseDown, 50, 50);
    rig.Send(K::MouseMove, 290, 190);  // the bare form
    rig.log.clear();
    rig.Send(K::MouseMove, row.Release.X, row.Release.Y);
    rig.Send(K::MouseUp, row.Release.X, row.Release.Y);
    EXPECT_EQ(rig.log, row.Tail) << row.Release.X << "," << row.Release.Y;
  }
}

TEST(DragAutomatic, EscapeEndsWithoutTargetAndTheReleaseDropsNothing) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 170, 40);
  rig.log.clear();
  rig.Key(VK_ESCAPE);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_EQ(rig.log, (TLog{"T over leave 20,20 from S", "S end nil 0,0"}));
  rig.log.clear();
  rig.Send(K::MouseUp, 170, 40);
  EXPECT_EQ(rig.log, (TLog{"S up 150,20"}));  // the press that started the drag made no click
}

TEST(DragAutomatic, DropOnTheSourceItself) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.s->OnDragOver = [&rig](TObject*, TObject* Source, int X, int Y, TDragState S, bool& A) {
    rig.log.push_back("S over " + StateText(S) + " " + Pt(X, Y) + " from " + NameOf(Source));
    A = true;
  };
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 55, 52);
  rig.Send(K::MouseUp, 55, 52);
  EXPECT_EQ(rig.log, (TLog{"S start", "S over enter 30,30 from S", "S over move 35,32 from S",
                           "S over leave 35,32 from S", "S drop 35,32 from S",
                           "S end S 35,32"}));
}

TEST(DragAutomatic, ThePointerShowsTheDragCursorOverAnAcceptingTargetOnly) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.t->SetCursor(crIBeam);
  rig.Send(K::MouseDown, 50, 50);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::No);  // over itself, refusing
  rig.Send(K::MouseMove, 170, 40);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Drag);
  rig.Send(K::MouseMove, 170, 140);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::No);
  rig.s->SetDragCursor(crHandPoint);
  rig.Send(K::MouseMove, 175, 45);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Hand);
  rig.Send(K::MouseUp, 175, 45);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::IBeam);  // the target's own shape again
}

TEST(DragManual, BeginDragWithAThresholdWaitsForTheMove) {
  TRig rig;
  rig.s->OnMouseDown = [&rig](TObject*, TMouseButton, TShiftState, int, int) {
    rig.log.push_back("S down");
    rig.s->BeginDrag(false, 10);
  };
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 59, 41);
  EXPECT_EQ(rig.log, (TLog{"S down", "S start"}));
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Arrow);
  rig.Send(K::MouseMove, 60, 50);
  EXPECT_EQ(rig.log.back(), "S over enter 40,30 from S");
  rig.Send(K::MouseUp, 60, 50);
  EXPECT_EQ(rig.log.back(), "S end nil 0,0");

  // Released before the threshold: the drag ends at once, with no target and no drag-over.
  rig.log.clear();
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseUp, 52, 50);
  EXPECT_EQ(rig.log, (TLog{"S down", "S start", "S end nil 0,0"}));
}

TEST(DragManual, EndDragFromCodeDropsOrCancels) {
  for (const bool drop : {true, false}) {
    TRig rig;
    rig.s->SetDragMode(dmAutomatic);
    rig.Send(K::MouseDown, 50, 50);
    rig.Send(K::MouseMove, 170, 40);
    rig.log.clear();
    rig.t->EndDrag(drop);  // not the dragged control: nothing happens
    EXPECT_TRUE(rig.log.empty());
    rig.s->EndDrag(drop);
    EXPECT_EQ(rig.log.back(), drop ? "S end T 20,20" : "S end nil 0,0");
    EXPECT_FALSE(rig.s->Dragging());
  }
}

TEST(DragAndTheButton, ManualModeLeavesTheButtonsOwnDraggingAutomaticTakesIt) {
  for (const bool finger : {false, true})
    for (const TDragMode mode : {dmManual, dmAutomatic}) {
      SCOPED_TRACE(finger ? "finger" : "mouse");
      TRig rig;
      auto* button = new TVOLPDesignButton(nullptr);
      button->SetParent(rig.form);
      button->SetBounds(20, 110, 100, 60);
      button->SetDragMode(mode);
      if (finger) {
        rig.Finger(K::TouchDown, 3, 60, 140);
        rig.Finger(K::TouchMove, 3, 90, 150);
        rig.Finger(K::TouchUp, 3, 90, 150);
      } else {
        rig.Send(K::MouseMove, 60, 140);
        rig.Send(K::MouseDown, 60, 140);
        rig.Send(K::MouseMove, 90, 150);
        rig.Send(K::MouseUp, 90, 150);
      }
      if (mode == dmManual) {
        EXPECT_EQ(button->BoundsRect(), Bounds(50, 120, 100, 60));
      } else {
        EXPECT_EQ(button->BoundsRect(), Bounds(20, 110, 100, 60));
        EXPECT_FALSE(button->Dragging());
      }
    }
}

// A drag begun by a finger's press follows that finger alone; the mouse and the other fingers go on with
// what they do, and no pointer shape changes for it.
TEST(DragByFinger, FollowsItsFingerBesideTheMouse) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseMove, 290, 190);
  rig.Finger(K::TouchDown, 7, 50, 50);
  EXPECT_TRUE(rig.s->Dragging());
  rig.Finger(K::TouchMove, 7, 160, 30);
  // The mouse clicks N meanwhile, and another finger taps T: neither moves the drag.
  rig.Send(K::MouseMove, 170, 150);
  rig.Send(K::MouseDown, 170, 150);
  rig.Send(K::MouseUp, 170, 150);
  rig.Finger(K::TouchDown, 8, 220, 90);
  rig.Finger(K::TouchMove, 8, 225, 95);
  rig.Finger(K::TouchUp, 8, 225, 95);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Arrow);
  rig.Finger(K::TouchMove, 7, 170, 40);
  rig.Finger(K::TouchUp, 7, 170, 40);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Arrow);
  EXPECT_EQ(rig.log, (TLog{"S start", "S over enter 30,30 from S", "S over leave 140,10 from S",
                           "T over enter 10,10 from S", "N down 20,30", "N click", "N up 20,30", "T down 70,70",
                           "T click", "T up 75,75", "T over move 20,20 from S", "T over leave 20,20 from S",
                           "T drop 20,20 from S", "S end T 20,20"}));
}

TEST(DragByFinger, ACancelledTouchEndsItWithoutADrop) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Finger(K::TouchDown, 7, 50, 50);
  rig.Finger(K::TouchMove, 7, 170, 40);
  rig.log.clear();
  rig.Finger(K::TouchCancel, 7, 170, 40);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_EQ(rig.log, (TLog{"T over leave 20,20 from S", "S end nil 0,0"}));
  // The finger is forgotten: S takes a new press.
  rig.Finger(K::TouchDown, 9, 50, 50);
  EXPECT_TRUE(rig.s->Dragging());
}

// A second finger on the dragged control neither presses it nor starts a pinch, and a finger that stays
// still while it drags opens no context menu.
TEST(DragByFinger, NoPinchAndNoHoldOnTheDraggedControl) {
  for (const bool byFinger : {true, false}) {
    SCOPED_TRACE(byFinger ? "dragged by a finger" : "dragged by the mouse");
    TRig rig;
    rig.s->SetDragMode(dmAutomatic);
    int popups = 0;
    int gestures = 0;
    rig.s->OnContextPopup = [&](TObject*, TPoint, bool& Handled) {
      ++popups;
      Handled = true;
    };
    rig.s->OnGesture = [&](TObject*, const TGestureEventInfo&, bool&) { ++gestures; };
    if (byFinger)
      rig.Finger(K::TouchDown, 1, 50, 50);
    else
      rig.Send(K::MouseDown, 50, 50);
    rig.Finger(K::TouchDown, 2, 60, 60);
    rig.Finger(K::TouchMove, 2, 170, 40);
    rig.app.Backend->Clock += 600;
    rig.app.App->ProcessMessages();
    rig.Finger(K::TouchUp, 2, 170, 40);
    EXPECT_TRUE(rig.s->Dragging());
    EXPECT_EQ(popups, 0);
    EXPECT_EQ(gestures, 0);
    EXPECT_EQ(rig.log, (TLog{"S start", "S over enter 30,30 from S"}));
    if (byFinger)
      rig.Finger(K::TouchUp, 1, 50, 50);
    else
      rig.Send(K::MouseUp, 50, 50);
    EXPECT_FALSE(rig.s->Dragging());
  }
}

// The drag follows the pointer whose press holds the control, even when it begins after the press: a
// drag begun from a finger's move is that finger's, whatever the mouse does meanwhile.
TEST(DragByFinger, ADragBegunDuringAFingersPressFollowsThatFinger) {
  TRig rig;
  rig.s->OnMouseMove = [&rig](TObject*, TShiftState Shift, int, int) {
    if (Shift.Contains(ssLeft) && !rig.s->Dragging()) rig.s->BeginDrag(false, 5);
  };
  rig.Finger(K::TouchDown, 7, 50, 50);
  rig.Finger(K::TouchMove, 7, 52, 50);
  ASSERT_TRUE(rig.s->Dragging());
  rig.log.clear();
  rig.Send(K::MouseMove, 290, 190);
  rig.Send(K::MouseMove, 200, 50);  // over T, which a drag of the mouse would enter
  EXPECT_TRUE(rig.log.empty());
  rig.Finger(K::TouchMove, 7, 170, 40);
  rig.Finger(K::TouchUp, 7, 170, 40);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_EQ(rig.log,
            (TLog{"T over enter 20,20 from S", "T over leave 20,20 from S", "T drop 20,20 from S", "S end T 20,20"}));
}

// A lift that something else takes (an open menu, a filter) ends a finger's drag without a drop, and
// the finger is forgotten.
TEST(DragByFinger, ALiftTakenElsewhereEndsItWithoutADrop) {
  struct TTakesLifts : IInputFilter {
    bool FilterEvent(const TBackendEvent& E) override { return E.Kind == K::TouchUp; }
  } filter;
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Finger(K::TouchDown, 7, 50, 50);
  rig.Finger(K::TouchMove, 7, 170, 40);
  rig.app.App->AddInputFilter(&filter);
  rig.log.clear();
  rig.Finger(K::TouchUp, 7, 170, 40);
  rig.app.App->RemoveInputFilter(&filter);
  EXPECT_FALSE(rig.s->Dragging());
  EXPECT_EQ(rig.log, (TLog{"T over leave 20,20 from S", "S end nil 0,0"}));
  rig.Finger(K::TouchDown, 9, 50, 50);
  EXPECT_TRUE(rig.s->Dragging());
}

// A dock site D (150, 20, 100 x 100) holding nothing; S docks.
TEST(Docking, DroppedOnADockSiteBecomesItsChildAtTheDropPoint) {
  TRig rig;
  rig.t->SetDockSite(true);
  rig.s->SetDragKind(dkDock);
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 170, 50);
  EXPECT_EQ(rig.window->Cursor(), TSystemCursor::Drag);
  rig.Send(K::MouseUp, 170, 50);
  EXPECT_EQ(rig.s->Parent(), rig.t);
  EXPECT_EQ(rig.s->BoundsRect(), Bounds(20, 30, 60, 60));
  EXPECT_EQ(rig.log, (TLog{"S startdock", "T dockdrop 20,30 from S", "S enddock T 20,30"}));
  EXPECT_FALSE(rig.s->Dragging());
}

TEST(Docking, ElsewhereOrEscapeCancelsLeavingTheControlWhereItWas) {
  for (const bool escape : {false, true}) {
    TRig rig;
    rig.t->SetDockSite(true);
    rig.s->SetDragKind(dkDock);
    rig.s->SetDragMode(dmAutomatic);
    // A site that refuses this drag is no site for it.
    rig.n->SetDockSite(true);
    rig.n->OnDockOver = [](TObject*, TDragDockObject*, int, int, TDragState, bool& Accept) { Accept = false; };
    rig.Send(K::MouseDown, 50, 50);
    rig.Send(K::MouseMove, 170, escape ? 50 : 140);
    if (escape) rig.Key(VK_ESCAPE);
    rig.Send(K::MouseUp, 170, 140);
    EXPECT_EQ(rig.s->Parent(), rig.form);
    EXPECT_EQ(rig.s->BoundsRect(), Bounds(20, 20, 60, 60));
    // After Escape the release is an ordinary one, for the control that the press captured.
    const TLog expected = escape ? TLog{"S startdock", "S enddock nil 0,0", "S up 150,120"}
                                 : TLog{"S startdock", "S enddock nil 0,0"};
    EXPECT_EQ(rig.log, expected);
  }
}

TEST(Docking, AControlNeverDocksIntoItself) {
  TRig rig;
  rig.s->SetDockSite(true);
  rig.s->SetDragKind(dkDock);
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 55, 55);
  rig.Send(K::MouseUp, 55, 55);
  EXPECT_EQ(rig.s->Parent(), rig.form);
  EXPECT_EQ(rig.log, (TLog{"S startdock", "S enddock nil 0,0"}));
}

TEST(DragSafety, FreeingTheDraggedControlMidDragEndsTheDragQuietly) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 170, 40);
  delete rig.s;
  rig.log.clear();
  rig.Send(K::MouseMove, 180, 40);
  rig.Send(K::MouseUp, 180, 40);
  EXPECT_EQ(rig.log, (TLog{"T up 30,20"}));
}

TEST(DragSafety, AFreedTargetIsToldNothingMore) {
  TRig rig;
  rig.s->SetDragMode(dmAutomatic);
  rig.Send(K::MouseDown, 50, 50);
  rig.Send(K::MouseMove, 170, 40);
  delete rig.t;
  rig.log.clear();
  rig.Send(K::MouseUp, 170, 40);
  EXPECT_EQ(rig.log, (TLog{"S end nil 0,0"}));
}

}  // namespace
