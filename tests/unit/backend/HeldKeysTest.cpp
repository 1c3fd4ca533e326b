#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/sdl/HeldKeys.h"

namespace {

// X key codes and SDL scancodes of the keys the cases use (an evdev keyboard).
constexpr unsigned kSpaceCode = 65;
constexpr unsigned kShiftCode = 50;
constexpr unsigned kSpace = 44;   // SDL_SCANCODE_SPACE
constexpr unsigned kShift = 225;  // SDL_SCANCODE_LSHIFT
constexpr unsigned kCtrl = 224;   // SDL_SCANCODE_LCTRL

// One event in the order SDL queued it; Key steps are SDL's key events and say what Held must answer.
struct TStep {
  enum TKind { FocusGained, SystemFocusIn, SystemKeymap, SystemKey, Key } Kind;
  unsigned Code = 0;  // key code, or scancode for Key
  bool Down = true;
  bool Modifier = false;
  bool ExpectHeld = false;
};

TStep Focus() { return {TStep::FocusGained}; }
TStep XFocusIn() { return {TStep::SystemFocusIn}; }
TStep XKeymap(unsigned HeldCode = 0) { return {TStep::SystemKeymap, HeldCode}; }
TStep XKey(unsigned Code, bool Down) { return {TStep::SystemKey, Code, Down}; }
TStep Press(unsigned Sc, bool Held) { return {TStep::Key, Sc, true, Sc == kShift || Sc == kCtrl, Held}; }
TStep Release(unsigned Sc) { return {TStep::Key, Sc, false, Sc == kShift || Sc == kCtrl, false}; }

struct TCase {
  std::string Name;
  std::vector<TStep> Steps;
};

void Play(const TCase& Case) {
  THeldKeys keys;
  for (size_t i = 0; i < Case.Steps.size(); ++i) {
    const TStep& s = Case.Steps[i];
    switch (s.Kind) {
      case TStep::FocusGained: keys.FocusGained(); break;
      case TStep::SystemFocusIn: keys.SystemFocusIn(); break;
      case TStep::SystemKeymap: {
        std::array<uint8_t, 32> bits{};
        if (s.Code) bits[s.Code / 8] = static_cast<uint8_t>(1u << (s.Code % 8));
        keys.SystemKeymap(bits.data(), bits.size());
        break;
      }
      case TStep::SystemKey: keys.SystemKey(s.Code, s.Down); break;
      case TStep::Key:
        EXPECT_EQ(keys.Held(s.Code, s.Modifier, s.Down), s.ExpectHeld) << Case.Name << ", step " << i;
        break;
    }
  }
}

TEST(HeldKeysTest, X11TellsKeysHeldAtFocusFromKeysPressedAfter) {
  const std::vector<TCase> cases = {
      // The press arrives in the same batch as the focus: it counts.
      {"pressed right after the focus", {XFocusIn(), Focus(), XKeymap(), XKey(kSpaceCode, true), Press(kSpace, false)}},
      // Held in another window: the auto-repeat's presses are repeats until the key goes up; the next
      // press is a press again.
      {"held at focus",
       {XFocusIn(), Focus(), XKeymap(kSpaceCode), XKey(kSpaceCode, true), Press(kSpace, true),
        XKey(kSpaceCode, true), Press(kSpace, true), XKey(kSpaceCode, false), Release(kSpace),
        XKey(kSpaceCode, true), Press(kSpace, false)}},
      // SDL's own press of a held modifier comes without an X event of its own.
      {"modifier held at focus",
       {XFocusIn(), Focus(), Press(kShift, true), XKeymap(kShiftCode), XKey(kShiftCode, false), Release(kShift),
        XKey(kShiftCode, true), Press(kShift, false)}},
      {"modifier pressed right after the focus",
       {XFocusIn(), Focus(), XKeymap(), XKey(kShiftCode, true), Press(kShift, false)}},
      // The key map sent as the pointer enters is not the state at the focus.
      {"key map without a focus-in",
       {XFocusIn(), Focus(), XKeymap(), XKeymap(kSpaceCode), XKey(kSpaceCode, true), Press(kSpace, false)}},
      // Released while the focus was away: the next focus's key map says so.
      {"held at one focus, up by the next",
       {XFocusIn(), Focus(), XKeymap(kSpaceCode), XFocusIn(), Focus(), XKeymap(), XKey(kSpaceCode, true),
        Press(kSpace, false)}},
      // SDL makes no event of an X key event it cannot map; the next press of its own is not that one.
      {"an X key event SDL dropped",
       {XFocusIn(), Focus(), XKeymap(kSpaceCode), XKey(kSpaceCode, true), Focus(), Press(kShift, true)}},
      {"key codes and scancodes out of range",
       {XFocusIn(), Focus(), XKeymap(), XKey(9999, true), Press(9999, false), XKey(9999, false), Release(9999)}},
  };
  for (const TCase& c : cases) Play(c);
}

TEST(HeldKeysTest, WithoutTheWindowSystemsEventsOnlySdlsModifierPressesAreHeld) {
  const std::vector<TCase> cases = {
      // Held keys other than modifiers send nothing as the focus comes, so every press is real.
      {"pressed right after the focus", {Focus(), Press(kSpace, false)}},
      {"modifiers held at focus",
       {Focus(), Press(kShift, true), Press(kCtrl, true), Press(kSpace, false), Release(kShift),
        Press(kShift, false)}},
      // After a real press, SDL's presses are over: a modifier pressed then counts.
      {"modifier after a real press", {Focus(), Press(kSpace, false), Press(kCtrl, false)}},
      // Held modifiers stay held across repeats until released.
      {"repeats of a held modifier", {Focus(), Press(kCtrl, true), Press(kSpace, false), Press(kCtrl, true),
                                      Release(kCtrl), Press(kCtrl, false)}},
  };
  for (const TCase& c : cases) Play(c);
}

}  // namespace
