// Which key presses began before the window had the keyboard.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

// A key held as the window gets the keyboard was pressed elsewhere, yet reaches the window as a fresh
// press: SDL sends presses for the modifiers held, and X's auto-repeat sends the others' repeats as
// presses. Their downs must read as repeats of a press the window never saw, while a key pressed after
// the focus came is a press like any other, even when SDL queues it together with the focus event.
//
// Fed every event in the order SDL queued it, SDL's own and, where SDL passes them on (X11), the window
// system's. What was held is taken from the window system's key map sent with the focus, not from SDL's
// state when the event is read, which already includes the presses queued behind it.
class THeldKeys {
 public:
  static constexpr size_t kKeyCodes = 256;
  static constexpr size_t kScancodes = 512;

  // SDL says the window has the keyboard; SDL's presses of the modifiers held then follow at once.
  void FocusGained();

  // The window system's own events.
  void SystemFocusIn();
  // The key codes down, a bit each, least significant first; the one after a focus-in is the state then.
  void SystemKeymap(const uint8_t* Bits, size_t Bytes);
  // The key event SDL's next key event is made from.
  void SystemKey(unsigned KeyCode, bool Down);

  // For each of SDL's key events: true for a press of a key held since before the window had the keyboard.
  bool Held(unsigned Scancode, bool IsModifier, bool Down);

 private:
  std::bitset<kKeyCodes> FHeldCodes;  // by the window system's key code, as the focus came
  std::bitset<kScancodes> FHeld;      // by SDL's scancode: taken for held, until released
  bool FAwaitKeymap = false;
  bool FSyncing = false;  // SDL may be sending its presses of the modifiers held
  bool FHasSystemKey = false;
  bool FSystemKeyHeld = false;
};
