// How a form hands pointer events to its controls: which control gets a press, the capture of a left
// press, enter and leave, the click before the mouse-up, the events' arguments and the pointer shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;
using MB = TBackendMouseButton;
using TLog = std::vector<std::string>;

std::string ShiftText(TShiftState S) {
  std::string t;
  const std::pair<TShiftStateItem, char> kItems[] = {{ssShift, 'S'}, {ssCtrl, 'C'}, {ssAlt, 'A'}, {ssLeft, 'L'},
                                                     {ssRight, 'R'}, {ssMiddle, 'M'}, {ssDouble, 'D'}};
  for (const auto& [item, letter] : kItems)
    if (S.Contains(item)) t += letter;
  return "[" + t + "]";
}

std::string ButtonText(TMouseButton B) { return B == mbLeft ? "L" : B == mbRight ? "R" : "M"; }

std::string NameOf(TObject* Sender) {
  auto* c = dynamic_cast<TComponent*>(Sender);
  return c ? c->Name() : "?";
}

// A control that writes every pointer event it raises into a shared log, under the sender's name.
class TSpyControl : public TCustomControl {
 public:
  TSpyControl(TWinControl* AParent, const std::string& AName, TRect R, TLog& Log) : TCustomControl(nullptr) {
    SetName(AName);
    SetParent(AParent);
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    OnMouseDown = [&Log](TObject* Sender, TMouseButton B, TShiftState S, int X, int Y) {
      Log.push_back(NameOf(Sender) + " down " + ButtonText(B) + " " + std::to_string(X) + "," + std::to_string(Y) +
                    " " + ShiftText(S));
    };
    OnMouseMove = [&Log](TObject* Sender, TShiftState S, int X, int Y) {
      Log.push_back(NameOf(Sender) + " move " + std::to_string(X) + "," + std::to_string(Y) + " " + ShiftText(S));
    };
    OnMouseUp = [&Log](TObject* Sender, TMouseButton B, TShiftState S, int X, int Y) {
      Log.push_back(NameOf(Sender) + " up " + ButtonText(B) + " " + std::to_string(X) + "," + std::to_string(Y) +
                    " " + ShiftText(S));
    };
    OnMouseEnter = [&Log](TObject* Sender) { Log.push_back(NameOf(Sender) + " enter"); };
    OnMouseLeave = [&Log](TObject* Sender) { Log.push_back(NameOf(Sender) + " leave"); };
    OnClick = [&Log](TObject* Sender) { Log.push_back(NameOf(Sender) + " click"); };
  }
};

// A 300 x 200 window:
//   A (20, 20, 100 x 80) at the bottom, B (80, 50, 100 x 80) above it, C (60, 40, 50 x 50) above both
//   but hidden, P (200, 100, 80 x 80) holding Q (10, 10, 30 x 30), and E (-30, 150, 60 x 30) hanging
//   over the window's left side.
struct TRouting {
  TRouting() {
    app.App->CreateForm(form);
    form->SetName("Form");
    form->Show();
    A = new TSpyControl(form, "A", Bounds(20, 20, 100, 80), log);
    B = new TSpyControl(form, "B", Bounds(80, 50, 100, 80), log);
    C = new TSpyControl(form, "C", Bounds(60, 40, 50, 50), log);
    C->Hide();
    P = new TSpyControl(form, "P", Bounds(200, 100, 80, 80), log);
    Q = new TSpyControl(P, "Q", Bounds(10, 10, 30, 30), log);
    E = new TSpyControl(form, "E", Bounds(-30, 150, 60, 30), log);
    window = app.Backend->LastWindow();
    app.App->ProcessMessages();
  }

  void Send(K Kind, int X, int Y, MB Button = MB::Left, bool Double = false, uint32_t Modifiers = 0) {
    SendEvent(app, form, pointer.Event(Kind, X, Y, Button, Double, Modifiers));
  }

  void Move(int X, int Y) { Send(K::MouseMove, X, Y); }
  void Press(int X, int Y, MB Button = MB::Left) { Send(K::MouseDown, X, Y, Button); }
  void Release(int X, int Y, MB Button = MB::Left) { Send(K::MouseUp, X, Y, Button); }
  void LeaveWindow() { Send(K::PointerLeftWindow, 0, 0); }
  // The log since the last call.
  TLog Take() {
    TLog out;
    out.swap(log);
    return out;
  }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TSpyControl *A, *B, *C, *P, *Q, *E;
  THeadlessWindow* window = nullptr;
  TLog log;
  TPointerState pointer;
};

// The entries whose text contains one of the words, in order.
TLog Only(const TLog& Log, std::initializer_list<const char*> Words) {
  TLog out;
  for (const std::string& s : Log)
    for (const char* w : Words)
      if (s.find(w) != std::string::npos) {
        out.push_back(s);
        break;
      }
  return out;
}

TLog Sorted(TLog Log) {
  std::sort(Log.begin(), Log.end());
  return Log;
}

// ---------------------------------------------------------------------------------------------------

TEST(PointerRouting, ThePressGoesToTheTopmostVisibleControl) {
  TRouting r;
  struct Row {
    int X, Y;
    const char* Down;  // none when nothing should get the press
  };
  const auto check = [&r](const Row& row) {
    SCOPED_TRACE("press at (" + std::to_string(row.X) + ", " + std::to_string(row.Y) + ")");
    r.Move(row.X, row.Y);
    r.Take();
    r.Press(row.X, row.Y);
    const TLog downs = Only(r.Take(), {" down "});
    EXPECT_EQ(downs, row.Down ? TLog{row.Down} : TLog{});
    r.Release(row.X, row.Y);
  };
  const Row hidden[] = {
      {30, 30, "A down L 10,10 [L]"},
      {100, 60, "B down L 20,10 [L]"},  // A, B and the hidden C all hold it
      {65, 45, "A down L 45,25 [L]"},   // A and the hidden C
      {150, 120, "B down L 70,70 [L]"},
      {205, 105, "P down L 5,5 [L]"},
      {215, 115, "Q down L 5,5 [L]"},   // a child before its parent
      {10, 160, "E down L 40,10 [L]"},
      {5, 5, nullptr},
      {250, 60, nullptr},
  };
  for (const Row& row : hidden) check(row);

  r.C->Show();
  const Row shown[] = {
      {65, 45, "C down L 5,5 [L]"},
      {100, 60, "C down L 40,20 [L]"},
      {115, 60, "B down L 35,10 [L]"},
  };
  for (const Row& row : shown) check(row);
}

TEST(PointerRouting, ALeftPressCapturesThePointerUntilTheLeftRelease) {
  TRouting r;
  r.Move(30, 30);
  r.Take();
  r.Press(30, 30);
  EXPECT_EQ(r.Take(), TLog{"A down L 10,10 [L]"});
  EXPECT_EQ(r.form->MouseCapture(), r.A);
  // Far outside the window, and over another control: still A's, in A's own coordinates.
  r.Move(-500, 2000);
  EXPECT_EQ(Sorted(r.Take()), Sorted({"A move -520,1980 [L]", "A leave"}));
  // Nothing but the captured control is entered.
  r.Move(150, 120);
  EXPECT_EQ(r.Take(), TLog{"A move 130,100 [L]"});
  r.Move(100000, -100000);
  EXPECT_EQ(r.Take(), TLog{"A move 99980,-100020 [L]"});
  // A right press and release in between leave the capture alone.
  r.Press(150, 120, MB::Right);
  r.Release(150, 120, MB::Right);
  EXPECT_EQ(Only(r.Take(), {" down ", " up "}), (TLog{"A down R 130,100 [LR]", "A up R 130,100 [L]"}));
  r.Release(150, 120);
  EXPECT_EQ(Only(r.Take(), {" up ", " click", " enter"}), (TLog{"A up L 130,100 []", "B enter"}));
  EXPECT_EQ(r.form->MouseCapture(), nullptr);
  r.Move(151, 120);
  EXPECT_EQ(r.Take(), TLog{"B move 71,70 []"});
}

TEST(PointerRouting, OtherButtonsDoNotCapture) {
  for (const MB button : {MB::Right, MB::Middle}) {
    const std::string b = button == MB::Right ? "R" : "M";
    SCOPED_TRACE(b);
    TRouting r;
    r.Move(30, 30);
    r.Take();
    r.Press(30, 30, button);
    EXPECT_EQ(r.Take(), TLog{"A down " + b + " 10,10 [" + b + "]"});
    EXPECT_EQ(r.form->MouseCapture(), nullptr);
    r.Send(K::MouseMove, 150, 120, button);
    EXPECT_EQ(Sorted(r.Take()), Sorted({"A leave", "B enter", "B move 70,70 [" + b + "]"}));
    r.Release(150, 120, button);
    EXPECT_EQ(r.Take(), TLog{"B up " + b + " 70,70 []"});
  }
}

TEST(PointerRouting, NothingOutsideTheWindowReachesAControlWithoutCapture) {
  TRouting r;
  // A press on the bare form captures nothing; E hangs out of the window where the pointer goes.
  r.Move(250, 60);
  r.Press(250, 60);
  r.Move(-10, 160);
  r.Release(-10, 160);
  r.Move(-10, 165);
  EXPECT_EQ(r.Take(), TLog{});
  EXPECT_EQ(r.form->ControlUnderPointer(), nullptr);
}

TEST(PointerRouting, EnterAndLeaveFollowTheControlUnderThePointer) {
  TRouting r;
  struct Row {
    int X, Y;
    TLog Expected;
  };
  const std::vector<Row> rows = {
      {5, 5, {}},
      {30, 30, {"A enter"}},
      {31, 30, {}},
      {100, 60, {"A leave", "B enter"}},
      {150, 120, {}},
      {205, 105, {"B leave", "P enter"}},
      {215, 115, {"P leave", "Q enter"}},  // the parent's own event stays quiet while its child is entered
      {205, 105, {"Q leave", "P enter"}},
      {250, 60, {"P leave"}},
      {10, 160, {"E enter"}},
      {-10, 160, {"E leave"}},  // inside E's rectangle, but outside the window
      {10, 160, {"E enter"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("move to (" + std::to_string(row.X) + ", " + std::to_string(row.Y) + ")");
    r.Move(row.X, row.Y);
    EXPECT_EQ(Only(r.Take(), {" enter", " leave"}), row.Expected);
  }
  r.LeaveWindow();
  EXPECT_EQ(r.Take(), TLog{"E leave"});
}

TEST(PointerRouting, AControlMovingUnderAStillPointerIsLeftAndEntered) {
  TRouting r;
  r.A->SetCursor(crHandPoint);
  r.B->SetCursor(crSizeAll);
  r.Move(100, 60);
  ASSERT_EQ(r.form->ControlUnderPointer(), r.B);
  r.Take();
  // B steps aside in its own handler; A is uncovered under the pointer.
  r.B->OnMouseDown = [&r](TObject*, TMouseButton, TShiftState, int, int) { r.B->SetLeft(200); };
  r.Press(100, 60, MB::Right);
  EXPECT_EQ(r.Take(), (TLog{"B leave", "A enter"}));
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::Hand);
  // A puts B back over the pointer.
  r.A->OnMouseUp = [&r](TObject*, TMouseButton, TShiftState, int, int) { r.B->SetLeft(80); };
  r.Release(100, 60, MB::Right);
  EXPECT_EQ(r.Take(), (TLog{"A leave", "B enter"}));
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeAll);
}

TEST(PointerRouting, TheClickComesBeforeTheMouseUpOnlyForALeftReleaseInside) {
  struct Row {
    MB Button;
    int X, Y;  // release point in A's client coordinates; A is 100 x 80
    bool Click;
  };
  const Row rows[] = {
      {MB::Left, 0, 0, true},    {MB::Left, 99, 79, true},   {MB::Left, 50, 40, true},
      {MB::Left, 100, 40, false}, {MB::Left, 40, 80, false}, {MB::Left, -1, 40, false},
      {MB::Left, 40, -1, false},  {MB::Right, 50, 40, false}, {MB::Middle, 50, 40, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.Button)) + " released at (" + std::to_string(row.X) + ", " +
                 std::to_string(row.Y) + ")");
    TRouting r;
    r.Press(30, 30, row.Button);
    r.Release(20 + row.X, 20 + row.Y, row.Button);
    const TLog got = Only(r.Take(), {"A click", "A up "});
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.front() == "A click", row.Click);
    EXPECT_EQ(got.size(), row.Click ? 2u : 1u);
    EXPECT_EQ(got.back().rfind("A up ", 0), 0u);
  }
}

TEST(PointerRouting, EventsCarrySenderButtonShiftAndPosition) {
  struct Row {
    K Kind;
    MB Button;
    bool Double;
    uint32_t Held, Modifiers;
    const char* Expected;
  };
  const Row rows[] = {
      {K::MouseDown, MB::Left, false, 1, kModShift, "A down L 10,10 [SL]"},
      {K::MouseDown, MB::Left, true, 1, 0, "A down L 10,10 [LD]"},
      {K::MouseDown, MB::Right, false, 3, kModCtrl, "A down R 10,10 [CLR]"},
      {K::MouseDown, MB::Middle, false, 4, kModAlt, "A down M 10,10 [AM]"},
      {K::MouseMove, MB::Left, false, 0, kModShift | kModCtrl, "A move 10,10 [SC]"},
      {K::MouseMove, MB::Left, false, 6, 0, "A move 10,10 [RM]"},
      {K::MouseUp, MB::Right, false, 1, kModAlt, "A up R 10,10 [AL]"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Expected);
    TRouting r;
    r.Move(30, 30);
    r.Take();
    r.pointer.Held = row.Held;
    TBackendEvent e;
    e.Kind = row.Kind;
    e.WindowId = r.form->Window()->Id();
    e.X = 30;
    e.Y = 30;
    e.Button = row.Button;
    e.DoubleClick = row.Double;
    e.ButtonsHeld = row.Held;
    e.Modifiers = row.Modifiers;
    r.app.Backend->Post(e);
    r.app.App->ProcessMessages();
    EXPECT_EQ(r.Take(), TLog{row.Expected});
  }
}

// A pointer message carries one record: the point in the control's and in the form's coordinates, the
// shift state, the double click, and which finger made it, if one did; the control keeps its press's.
TEST(PointerRouting, EachMessageCarriesTheRecordOfItsPointer) {
  struct TRecorder : TCustomControl {
    using TCustomControl::TCustomControl;
    std::vector<std::string> Got;
    void WndProc(TMessage& M) override {
      if (M.Msg >= WM_MOUSEMOVE && M.Msg <= WM_MBUTTONDBLCLK) {
        const TPointerInfo& p = PointerInfoOf(M);
        Got.push_back(std::to_string(M.Msg - WM_MOUSEMOVE) + " " + std::to_string(p.Pos.X) + "," +
                      std::to_string(p.Pos.Y) + " form " + std::to_string(p.FormPos.X) + "," +
                      std::to_string(p.FormPos.Y) + " " + ShiftText(p.Shift) + (p.DoubleClick ? " double" : "") +
                      (p.ByFinger ? " finger " + std::to_string(p.Finger) : ""));
      }
      TCustomControl::WndProc(M);
    }
  };
  TRouting r;
  auto* rec = new TRecorder(nullptr);
  rec->SetParent(r.P);
  rec->SetBounds(40, 40, 30, 30);  // the form's (240, 140) to (270, 170)
  r.Move(250, 150);
  r.Send(K::MouseDown, 250, 150, MB::Left, true, kModShift);
  r.Send(K::MouseUp, 250, 150, MB::Left, false, kModShift);
  EXPECT_EQ(rec->Press(), nullptr);
  SendEvent(r.app, r.form, FingerEvent(K::TouchDown, 5, 245, 145));
  ASSERT_NE(rec->Press(), nullptr);
  EXPECT_TRUE(rec->Press()->ByFinger);
  EXPECT_EQ(rec->Press()->Finger, 5);
  EXPECT_EQ(rec->Press()->FormPos, (TPoint{245, 145}));
  SendEvent(r.app, r.form, FingerEvent(K::TouchMove, 5, 300, 190));
  SendEvent(r.app, r.form, FingerEvent(K::TouchUp, 5, 300, 190));
  EXPECT_EQ(rec->Press(), nullptr);
  // Message numbers from WM_MOUSEMOVE: 0 move, 1 left down, 2 left up, 3 left double click.
  EXPECT_EQ(rec->Got, (std::vector<std::string>{
                          "0 10,10 form 250,150 []",
                          "3 10,10 form 250,150 [SLD] double",
                          "2 10,10 form 250,150 [S]",
                          "1 5,5 form 245,145 [L] finger 5",
                          "0 60,50 form 300,190 [L] finger 5",
                          "2 60,50 form 300,190 [] finger 5",
                      }));
}

TEST(PointerRouting, TheWindowShowsTheShapeOfTheControlUnderThePointer) {
  TRouting r;
  r.form->SetCursor(crHourGlass);
  r.A->SetCursor(crHandPoint);
  r.B->SetCursor(crSizeAll);
  r.Q->SetCursor(crIBeam);
  struct Row {
    int X, Y;
    TSystemCursor Shape;
  };
  const Row rows[] = {
      {5, 5, TSystemCursor::Wait},       {30, 30, TSystemCursor::Hand},  {100, 60, TSystemCursor::SizeAll},
      {215, 115, TSystemCursor::IBeam},  {205, 105, TSystemCursor::Arrow}, {250, 60, TSystemCursor::Wait},
      {30, 30, TSystemCursor::Hand},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("at (" + std::to_string(row.X) + ", " + std::to_string(row.Y) + ")");
    r.Move(row.X, row.Y);
    EXPECT_EQ(r.window->Cursor(), row.Shape);
  }
  // Over A: A's new shape shows at once, other controls' and the form's do not.
  r.A->SetCursor(crNo);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::No);
  r.B->SetCursor(crSizeWE);
  r.form->SetCursor(crSizeNS);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::No);
  r.Move(5, 5);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeNS);
  r.form->SetCursor(crSizeNWSE);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeNWSE);
}

TEST(PointerRouting, TheCaptureOwnsThePointerWhileADragPassesOverOtherControls) {
  TRouting r;
  r.form->SetCursor(crHourGlass);
  r.A->SetCursor(crSizeWE);
  r.B->SetCursor(crHandPoint);
  r.Q->SetCursor(crIBeam);
  r.Move(30, 30);
  r.Press(30, 30);
  ASSERT_EQ(r.form->MouseCapture(), r.A);
  r.Take();
  struct Row {
    int X, Y;
    TLog Expected;  // enter and leave only
    TControl* Under;
  };
  const std::vector<Row> rows = {
      {100, 60, {}, r.A},           // over B, still inside A's own rectangle: A stays entered
      {150, 120, {"A leave"}, nullptr},  // over B only: nothing is entered
      {215, 115, {}, nullptr},      // over Q inside P
      {100, 60, {"A enter"}, r.A},  // back inside A's rectangle, under B
      {-10, 60, {"A leave"}, nullptr},  // outside the window, level with A
      {10, 160, {}, nullptr},       // over E
      {150, 120, {}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("drag to (" + std::to_string(row.X) + ", " + std::to_string(row.Y) + ")");
    r.Move(row.X, row.Y);
    const TLog got = r.Take();
    EXPECT_EQ(Only(got, {" enter", " leave"}), row.Expected);
    // Every move goes to A, in A's client coordinates.
    EXPECT_EQ(Only(got, {" move "}),
              TLog{"A move " + std::to_string(row.X - 20) + "," + std::to_string(row.Y - 20) + " [L]"});
    EXPECT_EQ(r.form->ControlUnderPointer(), row.Under);
    EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeWE);
  }
  // A shape the captured control sets for itself shows at once; one set by the control below does not.
  r.A->SetCursor(crSizeNS);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeNS);
  r.B->SetCursor(crSizeAll);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeNS);
  // The release finds the control under the pointer afresh, and its shape.
  r.Release(150, 120);
  EXPECT_EQ(Only(r.Take(), {" enter", " leave", " up "}), (TLog{"A up L 130,100 []", "B enter"}));
  EXPECT_EQ(r.form->ControlUnderPointer(), r.B);
  EXPECT_EQ(r.window->Cursor(), TSystemCursor::SizeAll);
}

TEST(PointerRouting, AfterTheReleaseTheShapeFollowsThePointerAgain) {
  struct Row {
    int X, Y;  // release point
    TLog Expected;
    TSystemCursor Shape;
  };
  const Row rows[] = {
      {30, 30, {}, TSystemCursor::SizeWE},                          // where the drag began
      {100, 60, {"A leave", "B enter"}, TSystemCursor::Hand},       // inside A, but B lies on top
      {250, 60, {}, TSystemCursor::Wait},                           // the bare form
      {-10, 60, {}, TSystemCursor::Wait},                           // outside the window
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("release at (" + std::to_string(row.X) + ", " + std::to_string(row.Y) + ")");
    TRouting r;
    r.form->SetCursor(crHourGlass);
    r.A->SetCursor(crSizeWE);
    r.B->SetCursor(crHandPoint);
    r.Move(30, 30);
    r.Press(30, 30);
    r.Move(row.X, row.Y);
    r.Take();
    r.Release(row.X, row.Y);
    EXPECT_EQ(Only(r.Take(), {" enter", " leave"}), row.Expected);
    EXPECT_EQ(r.window->Cursor(), row.Shape);
  }
}

}  // namespace
