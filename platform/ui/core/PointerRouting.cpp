// Pointer routing: which control a pointer event goes to, capture, enter/leave and the pointer shape.
#include "platform/ui/core/Forms.h"

#include <cmath>
#include <cstdlib>

#include "platform/ui/core/Seams.h"

namespace {

constexpr uint32_t kHoldMs = 500;
constexpr int kHoldSlop = 8;  // logical pixels a held finger may wander

uint32_t MouseMessage(TBackendEventKind kind, TBackendMouseButton b, bool dbl) {
  static constexpr uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr uint32_t kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static constexpr uint32_t kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  const auto i = static_cast<size_t>(b);
  if (kind == TBackendEventKind::MouseUp) return kUp[i];
  return dbl ? kDouble[i] : kDown[i];
}

}  // namespace

TControl* TCustomForm::ControlAtPos(TPoint P) const {
  // Controls may hang out of the window; what lies outside is not under the pointer.
  if (!ClientRect().Contains(P)) return nullptr;
  const TWinControl* parent = this;
  TControl* found = nullptr;
  for (;;) {
    TControl* hit = nullptr;
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      const TPoint o = c->FormOrigin();
      if (c->Visible() && Bounds(o.X, o.Y, c->Width(), c->Height()).Contains(P)) {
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

void TCustomForm::ShowCursorOf(const TControl* Control) {
  TCursor shape = Control ? Control->Cursor() : Cursor();
  // A drag shows its own shape wherever the pointer is.
  if (const IDragService* drag = Application ? Application->DragService() : nullptr;
      drag && drag->Started() && !drag->FollowsFinger())
    shape = drag->Cursor();
  if (FWindow) FWindow->SetCursor(SystemCursor(shape));
}

void TCustomForm::CursorChanged(TControl* Control) {
  // The capture owns the pointer: its shape is shown wherever the pointer is.
  const TControl* shown = FCapture ? FCapture : FHover;
  if (Control == shown || (Control == this && shown == nullptr)) ShowCursorOf(shown);
}

TControl* TCustomForm::HoverCandidate() const {
  if (!FPointerInside) return nullptr;
  if (FCapture == nullptr) return ControlAtPos(FPointer);
  // While a control holds the capture nothing else is entered; it is under the pointer inside its own
  // rectangle, whatever lies above it.
  const TPoint o = FCapture->FormOrigin();
  const TRect r = Bounds(o.X, o.Y, FCapture->Width(), FCapture->Height()).Intersect(ClientRect());
  return FCapture->Visible() && r.Contains(FPointer) ? FCapture : nullptr;
}

void TCustomForm::UpdateHover() {
  TControl* now = HoverCandidate();
  if (now == FHover) return;
  TControl* old = FHover;
  FHover = now;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave handler may have moved controls under the pointer.
  if (FHover == now && now) now->Perform(CM_MOUSEENTER, 0, 0);
  ShowCursorOf(FCapture ? FCapture : FHover);
}

void TCustomForm::HandlePointer(const TBackendEvent& Event) {
  FPointer = {Event.X, Event.Y};
  if (Event.Kind == TBackendEventKind::PointerLeftWindow) {
    FPointerInside = false;
    UpdateHover();
    return;
  }
  FPointerInside = ClientRect().Contains(FPointer);
  const bool leftUp = Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Left;
  if (IDragService* drag = Application ? Application->DragService() : nullptr; drag && drag->HandlePointer(this, Event)) {
    if (leftUp) FCapture = nullptr;
    UpdateHover();
    if (leftUp) ShowCursorOf(FHover);
    return;
  }
  TControl* target = FCapture ? FCapture : ControlAtPos(FPointer);
  // Inside a disabled parent a control is as disabled as the parent.
  bool enabled = target != nullptr;
  for (const TControl* c = target; c && c != this; c = c->Parent()) enabled = enabled && c->Enabled();
  // A control a finger holds is the finger's until it lifts.
  if (enabled && FCapture == nullptr && HeldByFinger(target)) enabled = false;
  if (Event.Kind == TBackendEventKind::MouseDown && Event.Button == TBackendMouseButton::Left && enabled)
    FCapture = target;
  if (enabled) {
    const TPoint o = target->FormOrigin();
    const LPARAM pos = PointToLParam(Event.X - o.X, Event.Y - o.Y);
    const WPARAM keys = MouseKeys(Event.ButtonsHeld, Event.Modifiers);
    if (Event.Kind == TBackendEventKind::MouseMove)
      target->Perform(WM_MOUSEMOVE, keys, pos);
    else
      target->Perform(MouseMessage(Event.Kind, Event.Button, Event.DoubleClick), keys, pos);
    // The context menu comes after the control's own handling of the release, if the control is still there.
    if (Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Right &&
        (FCapture ? FCapture : ControlAtPos(FPointer)) == target) {
      const TPoint screen = Application->ClientOrigin(*FWindow);
      target->Perform(WM_CONTEXTMENU, 0, PointToLParam(screen.X + Event.X, screen.Y + Event.Y));
    }
  }
  const bool released = leftUp && FCapture != nullptr;
  if (leftUp) FCapture = nullptr;
  UpdateHover();
  // The shape follows the pointer again, even where the control under it has not changed.
  if (released) ShowCursorOf(FHover);
}

// A finger acts as the left button on the control it touches, with a capture of its own, so that
// several fingers drag several controls at once and beside the mouse. Nothing hovers under a finger:
// no pointer shape, and the hot look a release leaves goes with the finger.
void TCustomForm::HandleTouch(const TBackendEvent& Event) {
  const TPoint at{Event.X, Event.Y};
  FFingerAt[Event.Finger] = at;
  // A lifted finger is forgotten once its lift has been handled.
  struct TForget {
    std::unordered_map<int64_t, TPoint>& Places;
    int64_t Finger;
    bool Lifted;
    ~TForget() {
      if (Lifted) Places.erase(Finger);
    }
  } forget{FFingerAt, Event.Finger,
           Event.Kind == TBackendEventKind::TouchUp || Event.Kind == TBackendEventKind::TouchCancel};
  auto send = [&](TControl* target, uint32_t Msg, TPoint p) {
    const TPoint o = target->FormOrigin();
    const WPARAM keys = MouseKeys(Msg == WM_LBUTTONUP ? 0 : 1, Event.Modifiers);
    target->Perform(Msg, keys, PointToLParam(p.X - o.X, p.Y - o.Y));
  };
  IDragService* drag = Application ? Application->DragService() : nullptr;
  if (drag && drag->HandlePointer(this, Event)) {
    if (forget.Lifted) FTouches.erase(Event.Finger);
    return;
  }
  if (Event.Kind == TBackendEventKind::TouchDown) {
    // More than one finger is no hold.
    DisarmHold();
    TControl* target = ControlAtPos(at);
    bool enabled = target != nullptr;
    for (const TControl* c = target; c && c != this; c = c->Parent()) enabled = enabled && c->Enabled();
    FTouches[Event.Finger] = nullptr;
    // The control being dragged is the drag's until it ends.
    if (!enabled || target == FCapture || (drag && drag->Source() == target)) return;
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
    if (FTouches.size() == 1) ArmHold(Event.Finger, at);
    PressByFinger(target, Event.Finger, at, MouseKeys(1, Event.Modifiers));
    // A drag that the press began is no hold.
    if (drag && drag->Source() == target && FHold.Finger == Event.Finger) DisarmHold();
    return;
  }
  if (FHold.Armed && FHold.Finger == Event.Finger) {
    FHold.At = at;
    if (Event.Kind != TBackendEventKind::TouchMove || std::abs(int64_t{at.X} - FHold.Start.X) > kHoldSlop ||
        std::abs(int64_t{at.Y} - FHold.Start.Y) > kHoldSlop)
      DisarmHold();
  }
  const auto it = FTouches.find(Event.Finger);
  if (it == FTouches.end()) return;
  TControl* target = it->second;
  if (TPinch* pinch = target ? PinchOf(target) : nullptr) {
    if (Event.Kind == TBackendEventKind::TouchMove) {
      SendPinch(*pinch, {});
      return;
    }
    EndPinch(*pinch, Event.Finger);
    return;
  }
  if (Event.Kind == TBackendEventKind::TouchMove) {
    if (target) send(target, WM_MOUSEMOVE, at);
    return;
  }
  if (!target) {
    FTouches.erase(it);
    return;
  }
  if (Event.Kind == TBackendEventKind::TouchCancel) target->Perform(WM_CANCELMODE, 0, 0);
  send(target, WM_LBUTTONUP, at);
  // The release may have freed the control, which clears the finger's entry; the mouse, where it is over
  // the control, keeps the hot look.
  const auto after = FTouches.find(Event.Finger);
  const bool alive = after != FTouches.end() && after->second == target;
  if (after != FTouches.end()) FTouches.erase(after);
  if (alive && target != FHover) target->Perform(CM_MOUSELEAVE, 0, 0);
}

TCustomForm::TPinch* TCustomForm::PinchOf(const TControl* Control) {
  for (TPinch& p : FPinches)
    if (p.Control == Control) return &p;
  return nullptr;
}

// A second finger on a control one finger holds: the first finger's drag ends where it is, clicking
// nothing, and the two fingers' gesture begins.
void TCustomForm::StartPinch(TControl* Control, int64_t First, int64_t Second) {
  const TPoint a = FFingerAt[First];
  const TPoint o = Control->FormOrigin();
  Control->Perform(WM_CANCELMODE, 0, 0);
  Control->Perform(WM_LBUTTONUP, 0, PointToLParam(a.X - o.X, a.Y - o.Y));
  if (FTouches[First] != Control) return;  // the release freed it
  FTouches[Second] = Control;
  FPinches.push_back({Control, First, Second});
  SendPinch(FPinches.back(), TInteractiveGestureFlags{gfBegin});
}

void TCustomForm::SendPinch(TPinch& Pinch, TInteractiveGestureFlags Flags) {
  const TPoint a = FFingerAt[Pinch.First], b = FFingerAt[Pinch.Second];
  TGestureEventInfo info;
  info.GestureID = igiZoom;
  info.Flags = Flags;
  // In the parent's client coordinates: the control moves with the fingers.
  const TPoint po = Pinch.Control->Parent() ? Pinch.Control->Parent()->FormOrigin() : TPoint{};
  info.Location = {static_cast<int32_t>((int64_t{a.X} + b.X) / 2 - po.X), static_cast<int32_t>((int64_t{a.Y} + b.Y) / 2 - po.Y)};
  info.Distance = static_cast<int>(std::lround(std::hypot(double(a.X) - b.X, double(a.Y) - b.Y)));
  Pinch.Control->Perform(CM_GESTURE, 0, reinterpret_cast<LPARAM>(&info));
}

// One finger of the two lifts: the gesture ends, and the other goes on as a one-finger drag from where
// it stands, its lift clicking nothing.
void TCustomForm::EndPinch(TPinch& Pinch, int64_t Lifted) {
  TControl* control = Pinch.Control;
  const int64_t other = Lifted == Pinch.First ? Pinch.Second : Pinch.First;
  SendPinch(Pinch, TInteractiveGestureFlags{gfEnd});
  FPinches.erase(FPinches.begin() + (&Pinch - FPinches.data()));
  FTouches.erase(Lifted);
  const auto it = FTouches.find(other);
  if (it == FTouches.end() || it->second != control) return;  // the gesture freed it
  PressByFinger(control, other, FFingerAt[other], MouseKeys(1, 0));
  control->Perform(WM_CANCELMODE, 0, 0);
}

void TCustomForm::PressByFinger(TControl* Control, int64_t Finger, TPoint At, WPARAM Keys) {
  const TFingerPress outer = FFingerPress;
  FFingerPress = {true, Finger, At};
  const TPoint o = Control->FormOrigin();
  Control->Perform(WM_LBUTTONDOWN, Keys, PointToLParam(At.X - o.X, At.Y - o.Y));
  FFingerPress = outer;
}

bool TCustomForm::FingerPressing(int64_t& Finger, TPoint& At) const {
  if (!FFingerPress.Active) return false;
  Finger = FFingerPress.Finger;
  At = FFingerPress.At;
  return true;
}

void TCustomForm::ArmHold(int64_t Finger, TPoint At) {
  FHold = {true, Finger, At, At};
  if (!FHoldTimer) {
    FHoldTimer = new TTimer(this);
    FHoldTimer->OnTimer = [this](TObject*) { HoldElapsed(); };
  }
  FHoldTimer->SetInterval(kHoldMs);
  // Counted from this touch: a timer that runs already starts again.
  FHoldTimer->SetEnabled(false);
  FHoldTimer->SetEnabled(true);
}

void TCustomForm::HoldElapsed() {
  FHoldTimer->SetEnabled(false);
  if (!FHold.Armed) return;
  FHold.Armed = false;
  const auto it = FTouches.find(FHold.Finger);
  if (it == FTouches.end() || it->second == nullptr) return;
  TControl* target = it->second;
  const TPoint at = FHold.At;
  // The press ends here, clicking nothing; the finger holds nothing from now on.
  target->Perform(WM_CANCELMODE, 0, 0);
  const TPoint o = target->FormOrigin();
  target->Perform(WM_LBUTTONUP, MouseKeys(0, 0), PointToLParam(at.X - o.X, at.Y - o.Y));
  const auto after = FTouches.find(FHold.Finger);
  if (after == FTouches.end() || after->second != target) return;
  after->second = nullptr;
  if (target != FHover) target->Perform(CM_MOUSELEAVE, 0, 0);
  const TPoint screen = FWindow ? Application->ClientOrigin(*FWindow) : TPoint{};
  target->Perform(WM_CONTEXTMENU, 0, PointToLParam(screen.X + at.X, screen.Y + at.Y));
}

bool TCustomForm::HeldByFinger(const TControl* Control) const {
  for (const auto& [finger, control] : FTouches)
    if (control == Control) return true;
  return false;
}

void TCustomForm::FingerTakenAway(int64_t Finger) {
  if (FTouches.count(Finger) == 0) return;
  TBackendEvent cancel;
  cancel.Kind = TBackendEventKind::TouchCancel;
  cancel.Finger = Finger;
  const auto at = FFingerAt.find(Finger);
  if (at != FFingerAt.end()) {
    cancel.X = at->second.X;
    cancel.Y = at->second.Y;
  }
  HandleTouch(cancel);
}
