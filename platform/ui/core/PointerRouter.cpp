// The route of a click or a touch from the form to the control: the drag service first, then one hit
// test, the capture or the finger's control, one record, the control's message, enter and leave.
#include "platform/ui/core/PointerRouter.h"

#include <cmath>
#include <cstdlib>

#include "platform/ui/core/Forms.h"
#include "platform/ui/core/Seams.h"

namespace {

constexpr uint32_t kHoldMs = 500;
constexpr int kHoldSlop = 8;  // logical pixels a held finger may wander

uint32_t MouseMessage(TBackendEventKind kind, TBackendMouseButton b, bool dbl) {
  static constexpr uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr uint32_t kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static constexpr uint32_t kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  const auto i = static_cast<size_t>(b);
  if (kind == TBackendEventKind::MouseMove) return WM_MOUSEMOVE;
  if (kind == TBackendEventKind::MouseUp) return kUp[i];
  return dbl ? kDouble[i] : kDown[i];
}

IDragService* DragService() { return Application ? Application->DragService() : nullptr; }

}  // namespace

TShiftState PointerShift(uint32_t Buttons, uint32_t Modifiers, bool Double) {
  TShiftState s;
  if (Modifiers & kModShift) s.Include(ssShift);
  if (Modifiers & kModCtrl) s.Include(ssCtrl);
  if (Modifiers & kModAlt) s.Include(ssAlt);
  if (Buttons & 1) s.Include(ssLeft);
  if (Buttons & 2) s.Include(ssRight);
  if (Buttons & 4) s.Include(ssMiddle);
  if (Double) s.Include(ssDouble);
  return s;
}

bool TouchAsLeftButton(const TBackendEvent& Touch, TBackendEvent& Mouse) {
  Mouse = Touch;
  Mouse.Button = TBackendMouseButton::Left;
  Mouse.DoubleClick = false;
  switch (Touch.Kind) {
    case TBackendEventKind::TouchDown: Mouse.Kind = TBackendEventKind::MouseDown; break;
    case TBackendEventKind::TouchMove: Mouse.Kind = TBackendEventKind::MouseMove; break;
    case TBackendEventKind::TouchUp:
    case TBackendEventKind::TouchCancel: Mouse.Kind = TBackendEventKind::MouseUp; break;
    default: return false;
  }
  Mouse.ButtonsHeld = Mouse.Kind == TBackendEventKind::MouseUp ? 0 : 1;
  return true;
}

TPointerRouter::TPointerRouter(TCustomForm& Form) : FForm(Form) {}

void TPointerRouter::HandleEvent(const TBackendEvent& Event) {
  if (IsTouchEvent(Event))
    HandleTouch(Event);
  else
    HandleMouse(Event);
}

// ---------------------------------------------------------------------------------------------------
// Hit test, hover and the pointer's shape

TControl* TPointerRouter::ControlAtPos(TPoint P) const {
  // Controls may hang out of the window; what lies outside is not under the pointer.
  if (!FForm.ClientRect().Contains(P)) return nullptr;
  const TWinControl* parent = &FForm;
  TControl* found = nullptr;
  for (;;) {
    TControl* hit = nullptr;
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      const TPoint o = c->FormOrigin();
      if (c->Visible() && !c->Overlay() && Bounds(o.X, o.Y, c->Width(), c->Height()).Contains(P)) {
        hit = c;
        break;
      }
    }
    if (hit == nullptr) return found;
    found = hit;
    parent = dynamic_cast<TWinControl*>(hit);
    if (parent == nullptr) return found;
  }
}

TControl* TPointerRouter::HitNow() {
  // Once per pointer position and layout: a still pointer over a still form is not tested again.
  const uint64_t generation = FForm.LayoutGeneration();
  if (generation != FHitGeneration || FPointer != FHitAt) {
    FHit = ControlAtPos(FPointer);
    FHitGeneration = generation;
    FHitAt = FPointer;
  }
  return FHit;
}

TControl* TPointerRouter::HoverNow() {
  if (!FPointerInside) return nullptr;
  if (FCapture == nullptr) return HitNow();
  // While a control holds the capture nothing else is entered; it is under the pointer inside its own
  // rectangle, whatever lies above it.
  const TPoint o = FCapture->FormOrigin();
  const TRect r = Bounds(o.X, o.Y, FCapture->Width(), FCapture->Height()).Intersect(FForm.ClientRect());
  return FCapture->Visible() && r.Contains(FPointer) ? FCapture : nullptr;
}

void TPointerRouter::SetHover(TControl* Now) {
  if (Now == FHover) return;
  TControl* old = FHover;
  FHover = Now;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave handler may have moved controls under the pointer.
  if (FHover == Now && Now) Now->Perform(CM_MOUSEENTER, 0, 0);
  ShowCursorOf(FCapture ? FCapture : FHover);
}

void TPointerRouter::Refresh() { SetHover(HoverNow()); }

void TPointerRouter::ShowCursorOf(const TControl* Control) {
  TCursor shape = Control ? Control->Cursor() : FForm.Cursor();
  // A drag shows its own shape wherever the pointer is.
  if (const IDragService* drag = DragService(); drag && drag->Started() && !drag->FollowsFinger())
    shape = drag->Cursor();
  if (FForm.Window()) FForm.Window()->SetCursor(SystemCursor(shape));
}

void TPointerRouter::ShowCursor() { ShowCursorOf(FCapture ? FCapture : FHover); }

void TPointerRouter::CursorChanged(TControl* Control) {
  // The capture owns the pointer: its shape is shown wherever the pointer is.
  const TControl* shown = FCapture ? FCapture : FHover;
  if (Control == shown || (Control == &FForm && shown == nullptr)) ShowCursorOf(shown);
}

void TPointerRouter::ControlRemoved(TControl* Control) {
  if (IsWithin(FCapture, Control)) FCapture = nullptr;
  if (IsWithin(FHover, Control)) FHover = nullptr;
  if (IsWithin(FDelivering, Control)) FDelivering = nullptr;
  // The last hit test may have found it: test again next time.
  if (IsWithin(FHit, Control)) {
    FHit = nullptr;
    FHitGeneration = 0;
  }
  for (auto& [finger, held] : FTouches)
    if (IsWithin(held, Control)) held = nullptr;
  std::erase_if(FPinches, [&](const TPinch& p) { return IsWithin(p.Control, Control); });
}

bool TPointerRouter::Reachable(const TControl* Control) const {
  // Inside a disabled parent a control is as disabled as the parent.
  if (Control == nullptr) return false;
  for (const TControl* c = Control; c && c != &FForm; c = c->Parent())
    if (!c->Enabled()) return false;
  return true;
}

bool TPointerRouter::HeldByFinger(const TControl* Control) const {
  for (const auto& [finger, control] : FTouches)
    if (control == Control) return true;
  return false;
}

void TPointerRouter::Send(TControl* Control, uint32_t Msg, const TBackendEvent& Event, bool ByFinger) {
  TPointerInfo info;
  info.FormPos = {Event.X, Event.Y};
  const TPoint o = Control->FormOrigin();
  info.Pos = {Event.X - o.X, Event.Y - o.Y};
  info.DoubleClick = Event.DoubleClick && Event.Kind == TBackendEventKind::MouseDown;
  info.Shift = PointerShift(Event.ButtonsHeld, Event.Modifiers, info.DoubleClick);
  info.Button = Event.Kind == TBackendEventKind::MouseMove ? mbLeft : static_cast<TMouseButton>(Event.Button);
  info.ByFinger = ByFinger;
  info.Finger = ByFinger ? Event.Finger : 0;
  Control->Perform(Msg, 0, PointerLParam(info));
}

// ---------------------------------------------------------------------------------------------------
// The mouse

void TPointerRouter::HandleMouse(const TBackendEvent& Event) {
  FPointer = {Event.X, Event.Y};
  if (Event.Kind == TBackendEventKind::PointerLeftWindow) {
    FPointerInside = false;
    SetHover(nullptr);
    return;
  }
  FPointerInside = FForm.ClientRect().Contains(FPointer);
  const bool leftUp = Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Left;
  if (IDragService* drag = DragService(); drag && drag->HandlePointer(&FForm, Event)) {
    if (leftUp) FCapture = nullptr;
    Refresh();
    if (leftUp) ShowCursorOf(FHover);
    return;
  }
  TControl* target = FCapture ? FCapture : HitNow();
  // A control a finger holds is the finger's until it lifts.
  const bool takes = Reachable(target) && (FCapture != nullptr || !HeldByFinger(target));
  if (Event.Kind == TBackendEventKind::MouseDown && Event.Button == TBackendMouseButton::Left && takes)
    FCapture = target;
  if (takes) {
    TControl* const outer = FDelivering;
    FDelivering = target;
    Send(target, MouseMessage(Event.Kind, Event.Button, Event.DoubleClick), Event, false);
    // The context menu comes after the control's own handling of the release, if the control is still
    // there.
    if (Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Right &&
        FDelivering == target && (FCapture ? FCapture : HitNow()) == target) {
      const TPoint screen = FForm.Window() ? Application->ClientOrigin(*FForm.Window()) : TPoint{};
      target->Perform(WM_CONTEXTMENU, 0, PointToLParam(screen.X + Event.X, screen.Y + Event.Y));
    }
    FDelivering = outer;
  }
  const bool released = leftUp && FCapture != nullptr;
  if (leftUp) FCapture = nullptr;
  Refresh();
  // The shape follows the pointer again, even where the control under it has not changed.
  if (released) ShowCursorOf(FHover);
}

// ---------------------------------------------------------------------------------------------------
// Fingers. A finger acts as the left button on the control it touches, with a capture of its own, so
// that several fingers drag several controls at once and beside the mouse. Nothing hovers under a
// finger: no pointer shape, and the hot look a release leaves goes with the finger.

TBackendEvent TPointerRouter::FingerEvent(int64_t Finger, bool Down, uint32_t Modifiers) const {
  TBackendEvent e;
  e.Kind = Down ? TBackendEventKind::MouseDown : TBackendEventKind::MouseUp;
  e.ButtonsHeld = Down ? 1 : 0;
  e.Modifiers = Modifiers;
  e.Finger = Finger;
  if (const auto at = FFingerAt.find(Finger); at != FFingerAt.end()) {
    e.X = at->second.X;
    e.Y = at->second.Y;
  }
  return e;
}

void TPointerRouter::CallOff(TControl* Control, int64_t Finger, uint32_t Modifiers) {
  Control->Perform(WM_CANCELMODE, 0, 0);
  Send(Control, WM_LBUTTONUP, FingerEvent(Finger, false, Modifiers), true);
}

void TPointerRouter::HandleTouch(const TBackendEvent& Event) {
  FFingerAt[Event.Finger] = {Event.X, Event.Y};
  const bool lifted = Event.Kind == TBackendEventKind::TouchUp || Event.Kind == TBackendEventKind::TouchCancel;
  if (IDragService* drag = DragService(); drag && drag->HandlePointer(&FForm, Event)) {
    if (lifted) {
      FTouches.erase(Event.Finger);
      FFingerAt.erase(Event.Finger);
    }
    return;
  }
  if (Event.Kind == TBackendEventKind::TouchDown) {
    Touch(Event);
    return;
  }
  if (FHold.Armed && FHold.Finger == Event.Finger) {
    FHold.At = {Event.X, Event.Y};
    if (Event.Kind != TBackendEventKind::TouchMove || std::abs(int64_t{Event.X} - FHold.Start.X) > kHoldSlop ||
        std::abs(int64_t{Event.Y} - FHold.Start.Y) > kHoldSlop)
      FHold.Armed = false;
  }
  if (lifted) {
    Lift(Event.Finger, Event.Kind == TBackendEventKind::TouchCancel, Event.Modifiers);
    return;
  }
  const auto it = FTouches.find(Event.Finger);
  if (it == FTouches.end() || it->second == nullptr) return;
  if (TPinch* pinch = PinchOf(it->second)) {
    SendPinch(*pinch, false, false);
    return;
  }
  TBackendEvent move;
  TouchAsLeftButton(Event, move);
  Send(it->second, WM_MOUSEMOVE, move, true);
}

void TPointerRouter::Touch(const TBackendEvent& Event) {
  // More than one finger is no hold.
  FHold.Armed = false;
  IDragService* drag = DragService();
  TControl* target = ControlAtPos({Event.X, Event.Y});
  FTouches[Event.Finger] = nullptr;
  // The control being dragged is the drag's until it ends.
  if (!Reachable(target) || target == FCapture || (drag && drag->Source() == target)) return;
  int64_t first = 0;
  int fingers = 0;
  for (const auto& [finger, control] : FTouches)
    if (control == target) {
      first = finger;
      ++fingers;
    }
  if (fingers == 1 && !PinchOf(target)) {
    StartPinch(target, first, Event.Finger);
    return;
  }
  // A control that the mouse or other fingers hold already stays theirs.
  if (fingers > 0) return;
  FTouches[Event.Finger] = target;
  if (FTouches.size() == 1) ArmHold(Event.Finger, {Event.X, Event.Y});
  TBackendEvent press;
  TouchAsLeftButton(Event, press);
  Send(target, WM_LBUTTONDOWN, press, true);
  // A drag that the press began is no hold.
  if (drag && drag->Source() == target && FHold.Finger == Event.Finger) FHold.Armed = false;
}

void TPointerRouter::Lift(int64_t Finger, bool Cancelled, uint32_t Modifiers) {
  // The finger is forgotten once its lift has been handled.
  struct TForget {
    std::unordered_map<int64_t, TPoint>& Places;
    int64_t Finger;
    ~TForget() { Places.erase(Finger); }
  } forget{FFingerAt, Finger};
  const auto it = FTouches.find(Finger);
  if (it == FTouches.end()) return;
  TControl* target = it->second;
  if (target == nullptr) {
    FTouches.erase(it);
    return;
  }
  if (TPinch* pinch = PinchOf(target)) {
    EndPinch(*pinch, Finger);
    return;
  }
  if (Cancelled)
    CallOff(target, Finger, Modifiers);
  else
    Send(target, WM_LBUTTONUP, FingerEvent(Finger, false, Modifiers), true);
  // The release may have freed the control, which clears the finger's entry; the mouse, where it is over
  // the control, keeps the hot look.
  const auto after = FTouches.find(Finger);
  const bool alive = after != FTouches.end() && after->second == target;
  if (after != FTouches.end()) FTouches.erase(after);
  if (alive && target != FHover) target->Perform(CM_MOUSELEAVE, 0, 0);
}

void TPointerRouter::FingerTaken(int64_t Finger) {
  if (FTouches.count(Finger) == 0) return;
  if (IDragService* drag = DragService(); drag && drag->FingerLost(&FForm, Finger)) {
    FTouches.erase(Finger);
    FFingerAt.erase(Finger);
    return;
  }
  if (FHold.Armed && FHold.Finger == Finger) FHold.Armed = false;
  Lift(Finger, true, 0);
}

TPointerRouter::TPinch* TPointerRouter::PinchOf(const TControl* Control) {
  for (TPinch& p : FPinches)
    if (p.Control == Control) return &p;
  return nullptr;
}

// A second finger on a control one finger holds: the first finger's drag ends where it is, clicking
// nothing, and the two fingers' gesture begins.
void TPointerRouter::StartPinch(TControl* Control, int64_t First, int64_t Second) {
  CallOff(Control, First, 0);
  if (FTouches[First] != Control) return;  // the release freed it
  FTouches[Second] = Control;
  FPinches.push_back({Control, First, Second});
  SendPinch(FPinches.back(), true, false);
}

void TPointerRouter::SendPinch(TPinch& Pinch, bool Begins, bool Ends) {
  const TPoint a = FFingerAt[Pinch.First], b = FFingerAt[Pinch.Second];
  TGestureEventInfo info;
  info.GestureID = igiZoom;
  if (Begins) info.Flags.Include(gfBegin);
  if (Ends) info.Flags.Include(gfEnd);
  // In the parent's client coordinates: the control moves with the fingers.
  const TPoint po = Pinch.Control->Parent() ? Pinch.Control->Parent()->FormOrigin() : TPoint{};
  info.Location = {static_cast<int32_t>((int64_t{a.X} + b.X) / 2 - po.X),
                   static_cast<int32_t>((int64_t{a.Y} + b.Y) / 2 - po.Y)};
  info.Distance = static_cast<int>(std::lround(std::hypot(double(a.X) - b.X, double(a.Y) - b.Y)));
  Pinch.Control->Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info));
}

// One finger of the two lifts: the gesture ends, and the other goes on as a one-finger drag from where
// it stands, its lift clicking nothing.
void TPointerRouter::EndPinch(TPinch& Pinch, int64_t Lifted) {
  TControl* control = Pinch.Control;
  const int64_t other = Lifted == Pinch.First ? Pinch.Second : Pinch.First;
  SendPinch(Pinch, false, true);
  FPinches.erase(FPinches.begin() + (&Pinch - FPinches.data()));
  FTouches.erase(Lifted);
  const auto it = FTouches.find(other);
  if (it == FTouches.end() || it->second != control) return;  // the gesture freed it
  Send(control, WM_LBUTTONDOWN, FingerEvent(other, true, 0), true);
  control->Perform(WM_CANCELMODE, 0, 0);
}

void TPointerRouter::ArmHold(int64_t Finger, TPoint At) {
  FHold = {true, Finger, At, At};
  if (!FHoldTimer) {
    FHoldTimer = new TTimer(&FForm);
    FHoldTimer->OnTimer = [this](TObject*) { HoldElapsed(); };
  }
  FHoldTimer->SetInterval(kHoldMs);
  // Counted from this touch: a timer that runs already starts again.
  FHoldTimer->SetEnabled(false);
  FHoldTimer->SetEnabled(true);
}

void TPointerRouter::HoldElapsed() {
  FHoldTimer->SetEnabled(false);
  if (!FHold.Armed) return;
  FHold.Armed = false;
  const int64_t finger = FHold.Finger;
  const auto it = FTouches.find(finger);
  if (it == FTouches.end() || it->second == nullptr) return;
  TControl* target = it->second;
  const TPoint at = FHold.At;
  // The press ends here, clicking nothing; the finger holds nothing from now on.
  CallOff(target, finger, 0);
  const auto after = FTouches.find(finger);
  if (after == FTouches.end() || after->second != target) return;
  after->second = nullptr;
  if (target != FHover) target->Perform(CM_MOUSELEAVE, 0, 0);
  const TPoint screen = FForm.Window() ? Application->ClientOrigin(*FForm.Window()) : TPoint{};
  target->Perform(WM_CONTEXTMENU, 0, PointToLParam(screen.X + at.X, screen.Y + at.Y));
}
