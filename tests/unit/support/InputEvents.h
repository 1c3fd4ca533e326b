// Input as the window system delivers it to a form's window, handled at once through the
// platform's real routing.
#pragma once

#include "support/HeadlessApp.h"

inline void SendEvent(THeadlessApp& App, TCustomForm* Form, TBackendEvent E) {
  E.WindowId = Form->Window()->Id();
  App.Backend->Post(E);
  App.App->ProcessMessages();
}

inline TBackendEvent KeyEvent(TBackendEventKind Kind, uint16_t Vk, uint32_t Modifiers = 0, bool Repeat = false) {
  TBackendEvent e;
  e.Kind = Kind;
  e.VirtualKey = Vk;
  e.Modifiers = Modifiers;
  e.Repeat = Repeat;
  return e;
}

inline TBackendEvent CharEvent(char32_t Ch, uint32_t Modifiers = 0) {
  TBackendEvent e;
  e.Kind = TBackendEventKind::Char;
  e.Character = Ch;
  e.Modifiers = Modifiers;
  return e;
}

// A finger's touch event at (X, Y) in the window.
inline TBackendEvent FingerEvent(TBackendEventKind Kind, int64_t Finger, int X, int Y) {
  TBackendEvent e;
  e.Kind = Kind;
  e.Finger = Finger;
  e.X = X;
  e.Y = Y;
  return e;
}

// ButtonsHeld follows the presses and releases sent through it.
struct TPointerState {
  uint32_t Held = 0;
  TBackendEvent Event(TBackendEventKind Kind, int X, int Y, TBackendMouseButton Button = TBackendMouseButton::Left,
                      bool Double = false, uint32_t Modifiers = 0) {
    const uint32_t bit = 1u << static_cast<unsigned>(Button);
    if (Kind == TBackendEventKind::MouseDown) Held |= bit;
    if (Kind == TBackendEventKind::MouseUp) Held &= ~bit;
    TBackendEvent e;
    e.Kind = Kind;
    e.X = X;
    e.Y = Y;
    e.Button = Button;
    e.DoubleClick = Double;
    e.ButtonsHeld = Held;
    e.Modifiers = Modifiers;
    return e;
  }
};
