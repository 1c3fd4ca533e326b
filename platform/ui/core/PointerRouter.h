// The pointer router: one per form. It owns what the mouse and the fingers hold on the form (the
// capture, the control under the pointer, each finger's control, pinches, press-and-hold), hit-tests
// each event once, and hands the control the message it handles with a TPointerInfo record. The whole
// route of a click or a touch, from the form to the control, is in PointerRouter.cpp.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/graphics/Types.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/UiFwd.h"

class TPointerRouter {
 public:
  explicit TPointerRouter(TCustomForm& Form);
  TPointerRouter(const TPointerRouter&) = delete;
  TPointerRouter& operator=(const TPointerRouter&) = delete;

  // A mouse, finger or leave event of the form's window, in logical pixels.
  void HandleEvent(const TBackendEvent& Event);
  // Something else (an open menu) took a finger's lift: what the finger did here is called off.
  void FingerTaken(int64_t Finger);
  // The form may have changed under a still pointer: when it did, the control under it is found again.
  void Refresh();

  // The topmost visible control at a point of the form's client area, or none.
  TControl* ControlAtPos(TPoint P) const;
  TControl* Capture() const { return FCapture; }
  TControl* Hover() const { return FHover; }
  // The mouse as the last pointer event on the window left it, in client coordinates.
  TPoint Pointer() const { return FPointer; }

  // The control's pointer shape changed; show it if the pointer is over the control.
  void CursorChanged(TControl* Control);
  // Shows the shape of what owns the pointer now (the window has just appeared).
  void ShowCursor();
  // A control leaves the form's tree: forget it and its children.
  void ControlRemoved(TControl* Control);

 private:
  // Two fingers on one control: their gesture, sent to it as CM_GESTURE.
  struct TPinch {
    TControl* Control = nullptr;
    int64_t First = 0;
    int64_t Second = 0;
  };

  void HandleMouse(const TBackendEvent& Event);
  void HandleTouch(const TBackendEvent& Event);
  void Touch(const TBackendEvent& Event);
  void Lift(int64_t Finger, bool Cancelled, uint32_t Modifiers);
  // Sends a pointer message with its record, made from a mouse event (a finger's as the left button's).
  void Send(TControl* Control, uint32_t Msg, const TBackendEvent& Event, bool ByFinger);
  // A finger's press or release where the finger is now, as the left button's.
  TBackendEvent FingerEvent(int64_t Finger, bool Down, uint32_t Modifiers) const;
  // A finger's press ends here, clicking nothing (WM_CANCELMODE, then the release).
  void CallOff(TControl* Control, int64_t Finger, uint32_t Modifiers);
  // Whether the control takes the pointer: it and every parent up to the form enabled.
  bool Reachable(const TControl* Control) const;
  bool HeldByFinger(const TControl* Control) const;
  // The topmost control under the mouse, hit-tested again only when the pointer or the form moved.
  TControl* HitNow();
  // The control the pointer is over now, for enter and leave: during a capture only the capturing one,
  // inside its own rectangle.
  TControl* HoverNow();
  void SetHover(TControl* Now);
  void ShowCursorOf(const TControl* Control);

  TPinch* PinchOf(const TControl* Control);
  void StartPinch(TControl* Control, int64_t First, int64_t Second);
  void SendPinch(TPinch& Pinch, bool Begins, bool Ends);
  void EndPinch(TPinch& Pinch, int64_t Lifted);
  // Press and hold: a lone finger that stays within a few pixels of where it touched for half a second
  // calls off its press and opens the control's context menu, as a right click does.
  void ArmHold(int64_t Finger, TPoint At);
  void HoldElapsed();

  TCustomForm& FForm;
  TControl* FCapture = nullptr;
  TControl* FHover = nullptr;
  TPoint FPointer;
  bool FPointerInside = false;
  // The last hit test: its result, where, and the form's layout then.
  TControl* FHit = nullptr;
  TPoint FHitAt;
  uint64_t FHitGeneration = 0;
  // The control a message is being delivered to, until it leaves the form.
  TControl* FDelivering = nullptr;
  // Each finger on the window and the control it holds, as the mouse's capture does; null when the
  // control went or the finger holds none.
  std::unordered_map<int64_t, TControl*> FTouches;
  std::unordered_map<int64_t, TPoint> FFingerAt;  // where each finger on the window is now
  std::vector<TPinch> FPinches;
  struct {
    bool Armed = false;
    int64_t Finger = 0;
    TPoint Start, At;
  } FHold;
  TTimer* FHoldTimer = nullptr;
};
