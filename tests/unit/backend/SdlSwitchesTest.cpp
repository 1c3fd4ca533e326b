// Joystick and game controller buttons as switches, from SDL events made by hand.
#include "platform/backend/sdl/SdlSwitches.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using K = TBackendEventKind;

SDL_Event Joy(Uint32 Type, SDL_JoystickID Which, Uint8 Button) {
  SDL_Event e{};
  e.type = Type;
  e.jbutton.which = Which;
  e.jbutton.button = Button;
  e.jbutton.state = Type == SDL_JOYBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

SDL_Event Controller(Uint32 Type, SDL_JoystickID Which, Uint8 Button) {
  SDL_Event e{};
  e.type = Type;
  e.cbutton.which = Which;
  e.cbutton.button = Button;
  return e;
}

TEST(SdlSwitches, ButtonsBecomeSwitchesOnlyOnceWatched) {
  TSdlSwitches switches;
  std::deque<TBackendEvent> pending;
  // Not started: not its events.
  EXPECT_FALSE(switches.Take(Joy(SDL_JOYBUTTONDOWN, 7, 0), pending));
  if (!switches.Start()) GTEST_SKIP() << "SDL's game controllers cannot start here: " << SDL_GetError();
  const struct {
    SDL_Event Event;
    bool Makes;
    K Kind;
    uint8_t Switch;
  } cases[] = {
      {Joy(SDL_JOYBUTTONDOWN, 7, 0), true, K::SwitchDown, 0},
      {Joy(SDL_JOYBUTTONUP, 7, 0), true, K::SwitchUp, 0},
      {Joy(SDL_JOYBUTTONDOWN, 7, 5), true, K::SwitchDown, 5},
      {Controller(SDL_CONTROLLERBUTTONDOWN, 8, SDL_CONTROLLER_BUTTON_A), true, K::SwitchDown, 0},
      {Controller(SDL_CONTROLLERBUTTONUP, 8, SDL_CONTROLLER_BUTTON_B), true, K::SwitchUp, 1},
  };
  for (const auto& c : cases) {
    pending.clear();
    EXPECT_TRUE(switches.Take(c.Event, pending));
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].Kind, c.Kind);
    EXPECT_EQ(pending[0].Switch, c.Switch);
    EXPECT_EQ(pending[0].WindowId, 0u);
  }
  // A stick's movement is the device's own business; a key is not a device's event at all.
  pending.clear();
  SDL_Event axis{};
  axis.type = SDL_JOYAXISMOTION;
  EXPECT_TRUE(switches.Take(axis, pending));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(switches.Take(key, pending));
  EXPECT_TRUE(pending.empty());
}

}  // namespace
