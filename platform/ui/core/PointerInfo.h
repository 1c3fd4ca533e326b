// What a pointer message tells a control: one typed record, made once by the form's pointer router
// from the window system's event and carried by the message (LParam points to it), as CM_GESTURE
// carries its gesture.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/graphics/Types.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ShiftState.h"

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// WM_MOUSEMOVE and the button messages (WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK).
struct TPointerInfo {
  TPoint Pos;      // the control's client coordinates; outside it while it holds the pointer
  TPoint FormPos;  // the same point in the form's client coordinates
  // Shift, Ctrl and Alt as held with the event, the buttons held after it, ssDouble on a double click.
  TShiftState Shift;
  TMouseButton Button = mbLeft;  // the button pressed or released; mbLeft for a move
  bool DoubleClick = false;
  bool ByFinger = false;  // a finger on a touch screen, acting as the left button
  int64_t Finger = 0;     // which finger, while ByFinger
};

inline LPARAM PointerLParam(const TPointerInfo& Info) { return reinterpret_cast<LPARAM>(&Info); }

// The record of a pointer message; a message sent without one reads as a move at the origin.
inline const TPointerInfo& PointerInfoOf(const TMessage& Message) {
  static const TPointerInfo kNone;
  return Message.LParam ? *reinterpret_cast<const TPointerInfo*>(Message.LParam) : kNone;
}

// The shift state of a pointer event: its modifiers (kMod*) and buttons held (bit 0 left, 1 right,
// 2 middle).
TShiftState PointerShift(uint32_t Buttons, uint32_t Modifiers, bool Double);

// A finger's event as the left button's: pressed while the finger is down, released when it lifts or
// its touch is cancelled. False for other events. Every part that takes a touch as a click uses this
// one rule: the form's pointer router, menus and the message box.
bool TouchAsLeftButton(const TBackendEvent& Touch, TBackendEvent& Mouse);
