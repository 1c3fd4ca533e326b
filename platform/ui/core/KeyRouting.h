// The key router: one per form. It keeps which keys were pressed in the form's window, and routes
// each key: the drag first, then the form's shortcuts, help, the dialog keys and accelerators, menu
// shortcuts, and the rest to the focused control (where the form's KeyPreview hears it first).
#pragma once

#include <bitset>
#include <cstdint>

#include "platform/ui/core/UiFwd.h"

struct TBackendEvent;

class TKeyRouter {
 public:
  explicit TKeyRouter(TCustomForm& Form) : FForm(Form) {}
  TKeyRouter(const TKeyRouter&) = delete;
  TKeyRouter& operator=(const TKeyRouter&) = delete;

  void HandleKey(const TBackendEvent& Event);
  void HandleChar(const TBackendEvent& Event);
  // The window got or lost the keyboard.
  void WindowFocus(bool Gained);
  // Whether Key is held down now, pressed while the window had the keyboard; and how many keys are.
  bool Held(uint16_t Key) const { return FKeysDown.test(Key); }
  size_t HeldCount() const { return FKeysDown.count(); }

 private:
  TCustomForm& FForm;
  // The last key event was a key-down that a control claimed as a dialog key or accelerator. Some
  // window systems still report what it typed (a control character, or with Alt held the letter
  // itself) before the next key event.
  bool FKeyDownClaimed = false;
  // Keys pressed while the window had the keyboard focus and not yet released. The window system also
  // reports releases (and repeats) of keys pressed elsewhere or held while the focus was away; those
  // belong to no press here and go nowhere.
  std::bitset<65536> FKeysDown;
  // Keys whose press ran a shortcut or asked for help, until released; and whether the last key event
  // was such a press or its repeat, whose character is dropped whatever it is.
  std::bitset<65536> FKeysTaken;
  bool FKeyDownTaken = false;
};
