#include "platform/backend/sdl/SdlKeys.h"

#include "platform/backend/Backend.h"
#include "platform/backend/VirtualKeys.h"

namespace {

struct TScanKey {
  SDL_Scancode Scan;
  uint16_t Key;
};

// Everything but letters goes by the key's place, which no keyboard layout changes: the digit row stays
// '0'..'9' on layouts that put symbols there unshifted, and punctuation keys keep their US names.
constexpr TScanKey kScanKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_RETURN2, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_HELP, VK_HELP},
    {SDL_SCANCODE_SELECT, VK_SELECT},
    {SDL_SCANCODE_EXECUTE, VK_EXECUTE},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CANCEL, VK_CANCEL},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_SLEEP, VK_SLEEP},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DECIMAL, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
};

}  // namespace

uint16_t VirtualKeyFromSdl(const SDL_Keysym& Key) {
  // Letters follow the layout (the key labelled A is 'A' on a layout that moves it); on a layout without
  // Latin letters they fall back to the key's place.
  if (Key.sym >= SDLK_a && Key.sym <= SDLK_z) return static_cast<uint16_t>('A' + (Key.sym - SDLK_a));
  const SDL_Scancode scan = Key.scancode;
  if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z) return static_cast<uint16_t>('A' + (scan - SDL_SCANCODE_A));
  // SDL orders the digit row 1..9 then 0.
  if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9) return static_cast<uint16_t>('1' + (scan - SDL_SCANCODE_1));
  if (scan == SDL_SCANCODE_0) return '0';
  if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12) {
    return static_cast<uint16_t>(VK_F1 + (scan - SDL_SCANCODE_F1));
  }
  if (scan >= SDL_SCANCODE_F13 && scan <= SDL_SCANCODE_F24) {
    return static_cast<uint16_t>(VK_F13 + (scan - SDL_SCANCODE_F13));
  }
  for (const TScanKey& k : kScanKeys) {
    if (k.Scan == scan) return k.Key;
  }
  return 0;
}

uint32_t ModifiersFromSdl(uint16_t Mod) {
  uint32_t m = 0;
  if (Mod & KMOD_SHIFT) m |= kModShift;
  if (Mod & KMOD_CTRL) m |= kModCtrl;
  if (Mod & KMOD_ALT) m |= kModAlt;
  return m;
}

bool IsModifierKey(SDL_Scancode Key) {
  return (Key >= SDL_SCANCODE_LCTRL && Key <= SDL_SCANCODE_RGUI) || Key == SDL_SCANCODE_MODE;
}
