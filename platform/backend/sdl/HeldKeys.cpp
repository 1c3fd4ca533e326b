#include "platform/backend/sdl/HeldKeys.h"

void THeldKeys::FocusGained() {
  FSyncing = true;
  FHasSystemKey = false;
}

void THeldKeys::SystemFocusIn() { FAwaitKeymap = true; }

void THeldKeys::SystemKeymap(const uint8_t* Bits, size_t Bytes) {
  if (FAwaitKeymap) {
    FAwaitKeymap = false;
    FHeldCodes.reset();
    for (size_t code = 0; code < kKeyCodes && code / 8 < Bytes; ++code) {
      if (Bits[code / 8] & (1u << (code % 8))) FHeldCodes.set(code);
    }
  }
  // SDL brings its modifiers in line with every key map it gets.
  FSyncing = true;
  FHasSystemKey = false;
}

void THeldKeys::SystemKey(unsigned KeyCode, bool Down) {
  FSyncing = false;
  FHasSystemKey = true;
  FSystemKeyHeld = false;
  if (KeyCode >= kKeyCodes) return;
  if (Down) {
    FSystemKeyHeld = FHeldCodes.test(KeyCode);
  } else {
    FHeldCodes.reset(KeyCode);
  }
}

bool THeldKeys::Held(unsigned Scancode, bool IsModifier, bool Down) {
  const bool fromSystem = FHasSystemKey;
  FHasSystemKey = false;
  if (Scancode >= kScancodes) return false;
  if (!Down) {
    FHeld.reset(Scancode);
    return false;
  }
  bool held = FHeld.test(Scancode);
  if (fromSystem) {
    held = held || FSystemKeyHeld;
  } else if (IsModifier) {
    // Without the window system's events at hand (Wayland) a modifier pressed in the same instant as the
    // focus came cannot be told from one held; taking it for held costs nothing a modifier does alone.
    held = held || FSyncing;
  } else {
    // SDL presses only modifiers for keys held: this one is real, and whatever follows is too.
    FSyncing = false;
  }
  if (held) FHeld.set(Scancode);
  return held;
}
