// SDL's events as the platform's: which windows they are of, in which pixels, with which keys held.
// Reads nothing of SDL but the event and what it is handed, so that it can be tried on events made by hand.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/HeldKeys.h"
#include "platform/backend/sdl/SdlVideo.h"

// What SDL says of our windows as an event is translated.
class ISdlWindowQueries {
 public:
  virtual ~ISdlWindowQueries() = default;
  // The window with the keyboard; 0 for none.
  virtual uint32_t KeyboardFocus() const = 0;
  // The window's size in pixels now; false where SDL has no such window.
  virtual bool SizeInPixels(uint32_t WindowId, int& Width, int& Height) const = 0;
};

// What one event's translation leaves for the next.
struct TSdlInputState {
  // As the last key event had them: other events carry these rather than SDL's state as they are read,
  // which may already include keys queued behind them.
  uint32_t Modifiers = 0;
  uint32_t ButtonsHeld = 0;  // as TBackendEvent::ButtonsHeld
  // Also fed the window system's own events, where SDL passes them on.
  THeldKeys HeldKeys;
};

// Appends the platform's events for Event to Out: none for an event the platform does not use or of a
// window not ours; ScaleChanged before Resized where a window's pixels per point changed with its size
// (noted in Windows); a Char for each character of typed text. Every event carries State's modifiers.
void TranslateSdlEvent(const SDL_Event& Event, const ISdlWindowQueries& Now, TSdlWindowTable& Windows,
                       TSdlInputState& State, std::deque<TBackendEvent>& Out);
