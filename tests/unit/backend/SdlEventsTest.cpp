// SDL's events, made by hand, as the platform's: no video is brought up.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/sdl/SdlEvents.h"

namespace {

constexpr uint32_t kMain = 1;     // ours
constexpr uint32_t kPopup = 2;    // ours
constexpr uint32_t kForeign = 9;  // SDL's, not ours (the message box's, a probe)

// SDL's answers, as a test sets them.
class TWindowsNow final : public ISdlWindowQueries {
 public:
  uint32_t Focus = kMain;
  std::map<uint32_t, std::pair<int, int>> Pixels{{kMain, {800, 600}}, {kPopup, {200, 100}}, {kForeign, {50, 50}}};

  uint32_t KeyboardFocus() const override { return Focus; }
  bool SizeInPixels(uint32_t WindowId, int& Width, int& Height) const override {
    const auto it = Pixels.find(WindowId);
    if (it == Pixels.end()) return false;
    Width = it->second.first;
    Height = it->second.second;
    return true;
  }
};

const char* KindName(TBackendEventKind Kind) {
  switch (Kind) {
    case TBackendEventKind::None: return "None";
    case TBackendEventKind::CloseRequest: return "CloseRequest";
    case TBackendEventKind::Expose: return "Expose";
    case TBackendEventKind::MouseMove: return "MouseMove";
    case TBackendEventKind::MouseDown: return "MouseDown";
    case TBackendEventKind::MouseUp: return "MouseUp";
    case TBackendEventKind::KeyDown: return "KeyDown";
    case TBackendEventKind::KeyUp: return "KeyUp";
    case TBackendEventKind::Char: return "Char";
    case TBackendEventKind::FocusIn: return "FocusIn";
    case TBackendEventKind::FocusOut: return "FocusOut";
    case TBackendEventKind::PointerLeftWindow: return "PointerLeftWindow";
    case TBackendEventKind::Resized: return "Resized";
    case TBackendEventKind::ScaleChanged: return "ScaleChanged";
    case TBackendEventKind::TouchDown: return "TouchDown";
    case TBackendEventKind::TouchMove: return "TouchMove";
    case TBackendEventKind::TouchUp: return "TouchUp";
    case TBackendEventKind::TouchCancel: return "TouchCancel";
    case TBackendEventKind::Minimized: return "Minimized";
    case TBackendEventKind::Terminate: return "Terminate";
    case TBackendEventKind::SwitchDown: return "SwitchDown";
    case TBackendEventKind::SwitchUp: return "SwitchUp";
  }
  return "?";
}

// An event as a line: its kind, window, what its kind carries, and the modifiers where any are down.
std::string Describe(const TBackendEvent& e) {
  std::string s = std::string(KindName(e.Kind)) + " " + std::to_string(e.WindowId);
  const auto at = [&] { s += " at " + std::to_string(e.X) + "," + std::to_string(e.Y); };
  switch (e.Kind) {
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp:
      s += e.Button == TBackendMouseButton::Left    ? " left"
           : e.Button == TBackendMouseButton::Right ? " right"
                                                    : " middle";
      [[fallthrough]];
    case TBackendEventKind::MouseMove:
      at();
      s += " held " + std::to_string(e.ButtonsHeld);
      if (e.DoubleClick) s += " double";
      break;
    case TBackendEventKind::KeyDown:
    case TBackendEventKind::KeyUp: {
      char vk[16];
      std::snprintf(vk, sizeof vk, " vk %02X", e.VirtualKey);
      s += vk;
      if (e.Repeat) s += " repeat";
      break;
    }
    case TBackendEventKind::Char: {
      char ch[16];
      std::snprintf(ch, sizeof ch, " U+%04X", static_cast<unsigned>(e.Character));
      s += ch;
      break;
    }
    case TBackendEventKind::Resized: s += " " + std::to_string(e.Width) + "x" + std::to_string(e.Height); break;
    case TBackendEventKind::ScaleChanged: s += " scale " + std::to_string(e.Scale).substr(0, 4); break;
    case TBackendEventKind::TouchDown:
    case TBackendEventKind::TouchMove:
    case TBackendEventKind::TouchUp: at(); break;
    default: break;
  }
  if (e.Modifiers) s += " mods " + std::to_string(e.Modifiers);
  return s;
}

SDL_Event Window(uint32_t Id, Uint8 What, int Data1 = 0, int Data2 = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = Id;
  e.window.event = What;
  e.window.data1 = Data1;
  e.window.data2 = Data2;
  return e;
}

SDL_Event Motion(uint32_t Id, int X, int Y, Uint32 Held = 0, Uint32 Which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = Id;
  e.motion.which = Which;
  e.motion.state = Held;
  e.motion.x = X;
  e.motion.y = Y;
  return e;
}

SDL_Event Button(Uint32 Type, uint32_t Id, Uint8 Which, int X, int Y, Uint8 Clicks = 1, Uint32 Mouse = 0) {
  SDL_Event e{};
  e.type = Type;
  e.button.windowID = Id;
  e.button.which = Mouse;
  e.button.button = Which;
  e.button.state = Type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = Clicks;
  e.button.x = X;
  e.button.y = Y;
  return e;
}

SDL_Event Press(uint32_t Id, Uint8 Which, int X, int Y, Uint8 Clicks = 1) {
  return Button(SDL_MOUSEBUTTONDOWN, Id, Which, X, Y, Clicks);
}
SDL_Event Release(uint32_t Id, Uint8 Which, int X, int Y, Uint8 Clicks = 1) {
  return Button(SDL_MOUSEBUTTONUP, Id, Which, X, Y, Clicks);
}

SDL_Event Finger(Uint32 Type, uint32_t Id, float X, float Y, SDL_TouchID Touch = 1, SDL_FingerID Which = 0) {
  SDL_Event e{};
  e.type = Type;
  e.tfinger.windowID = Id;
  e.tfinger.touchId = Touch;
  e.tfinger.fingerId = Which;
  e.tfinger.x = X;
  e.tfinger.y = Y;
  return e;
}

SDL_Event Key(Uint32 Type, uint32_t Id, SDL_Scancode Scan, Uint16 Mod = KMOD_NONE, Uint8 Repeat = 0) {
  SDL_Event e{};
  e.type = Type;
  e.key.windowID = Id;
  e.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = Repeat;
  e.key.keysym.scancode = Scan;
  // As a US layout has it; letters go by the layout's key, the rest by its place.
  e.key.keysym.sym = Scan >= SDL_SCANCODE_A && Scan <= SDL_SCANCODE_Z ? SDLK_a + (Scan - SDL_SCANCODE_A)
                                                                      : SDL_SCANCODE_TO_KEYCODE(Scan);
  e.key.keysym.mod = Mod;
  return e;
}

SDL_Event Text(uint32_t Id, const char* Typed) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = Id;
  std::snprintf(e.text.text, sizeof e.text.text, "%s", Typed);
  return e;
}

SDL_Event Wheel(uint32_t Id) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = Id;
  e.wheel.y = 1;
  return e;
}

// One event after the other into one translation state, each with the lines it must give.
struct TStep {
  SDL_Event Event;
  std::vector<std::string> Expect;
};

class SdlEventTranslation : public ::testing::Test {
 protected:
  void SetUp() override { FWindows.Ids = {kMain, kPopup}; }

  std::vector<std::string> Translate(const SDL_Event& Event) {
    std::deque<TBackendEvent> out;
    TranslateSdlEvent(Event, FNow, FWindows, FState, out);
    std::vector<std::string> lines;
    for (const TBackendEvent& e : out) lines.push_back(Describe(e));
    return lines;
  }

  void Play(const std::vector<TStep>& Steps) {
    for (size_t i = 0; i < Steps.size(); ++i) EXPECT_EQ(Translate(Steps[i].Event), Steps[i].Expect) << "step " << i;
  }

  TWindowsNow FNow;
  TSdlWindowTable FWindows;
  TSdlInputState FState;
};

TEST_F(SdlEventTranslation, WindowEventsOfOurWindowsOnly) {
  Play({
      {Window(kMain, SDL_WINDOWEVENT_CLOSE), {"CloseRequest 1"}},
      {Window(kPopup, SDL_WINDOWEVENT_EXPOSED), {"Expose 2"}},
      // On X11 a size is in pixels already: SDL's own window size is not asked for.
      {Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), {"Resized 1 640x480"}},
      {Window(kMain, SDL_WINDOWEVENT_LEAVE), {"PointerLeftWindow 1"}},
      {Window(kMain, SDL_WINDOWEVENT_FOCUS_GAINED), {"FocusIn 1"}},
      {Window(kMain, SDL_WINDOWEVENT_FOCUS_LOST), {"FocusOut 1"}},
      {Window(kMain, SDL_WINDOWEVENT_MINIMIZED), {"Minimized 1"}},
      // What the platform has no event for.
      {Window(kMain, SDL_WINDOWEVENT_MOVED, 10, 10), {}},
      {Window(kMain, SDL_WINDOWEVENT_RESTORED), {}},
      {Window(kMain, SDL_WINDOWEVENT_ENTER), {}},
      // A window SDL has that is not ours, and no window at all.
      {Window(kForeign, SDL_WINDOWEVENT_CLOSE), {}},
      {Window(kForeign, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480), {}},
      {Window(0, SDL_WINDOWEVENT_EXPOSED), {}},
  });
  EXPECT_TRUE(FWindows.PixelsPerPoint.empty());
}

// Wayland: SDL's sizes and positions are in points; each window's pixels per point is noted as it changes.
TEST_F(SdlEventTranslation, WaylandSizesInPixelsWithTheScaleFirstWhereItChanged) {
  FWindows.Points = true;
  FWindows.PixelsPerPoint[kPopup] = 2;
  FNow.Pixels[kMain] = {1600, 1200};
  Play({
      // The ratio noted for the window, not another's: the same again, so only the size.
      {Window(kPopup, SDL_WINDOWEVENT_SIZE_CHANGED, 100, 50), {"Resized 2 200x100"}},
      // A window not noted yet counts as one pixel per point.
      {Motion(kMain, 10, 7), {"MouseMove 1 at 10,7 held 0"}},
      {Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {"ScaleChanged 1 scale 2.00", "Resized 1 1600x1200"}},
      {Motion(kMain, 10, 7), {"MouseMove 1 at 20,14 held 0"}},
      {Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {"Resized 1 1600x1200"}},
  });
  EXPECT_EQ(FWindows.Ratio(kMain), 2.0);
  EXPECT_EQ(FWindows.Ratio(kPopup), 2.0);

  // To an output of a fractional scale: positions round half away from zero, as SDL's buffer does.
  FNow.Pixels[kMain] = {1200, 900};
  Play({
      {Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), {"ScaleChanged 1 scale 1.50", "Resized 1 1200x900"}},
      {Motion(kMain, 3, 1), {"MouseMove 1 at 5,2 held 0"}},
      {Press(kMain, SDL_BUTTON_LEFT, 3, 1), {"MouseDown 1 left at 5,2 held 1"}},
  });

  // A size of no width says nothing of the ratio; a window SDL no longer has keeps its size in points.
  FNow.Pixels[kMain] = {0, 0};
  Play({{Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0), {"Resized 1 0x0"}}});
  EXPECT_EQ(FWindows.Ratio(kMain), 1.5);
  FNow.Pixels.erase(kMain);
  Play({{Window(kMain, SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300), {"Resized 1 400x300"}}});
  EXPECT_EQ(FWindows.Ratio(kMain), 1.5);
}

TEST_F(SdlEventTranslation, MouseButtonsHeldAfterEachEvent) {
  Play({
      {Motion(kMain, 5, 6, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), {"MouseMove 1 at 5,6 held 5"}},
      {Press(kMain, SDL_BUTTON_RIGHT, 7, 8), {"MouseDown 1 right at 7,8 held 7"}},
      {Release(kMain, SDL_BUTTON_LEFT, 7, 8), {"MouseUp 1 left at 7,8 held 6"}},
      {Release(kMain, SDL_BUTTON_MIDDLE, 7, 8), {"MouseUp 1 middle at 7,8 held 2"}},
      {Release(kPopup, SDL_BUTTON_RIGHT, 1, 2), {"MouseUp 2 right at 1,2 held 0"}},
      // Only the press of a double click is one.
      {Press(kMain, SDL_BUTTON_LEFT, 1, 1, 2), {"MouseDown 1 left at 1,1 held 1 double"}},
      {Release(kMain, SDL_BUTTON_LEFT, 1, 1, 2), {"MouseUp 1 left at 1,1 held 0"}},
      {Press(kMain, SDL_BUTTON_LEFT, 1, 1, 3), {"MouseDown 1 left at 1,1 held 1 double"}},
      // Buttons the platform has no name for, the wheel, a window not ours: nothing, and nothing held changes.
      {Press(kMain, SDL_BUTTON_X1, 1, 1), {}},
      {Wheel(kMain), {}},
      {Press(kForeign, SDL_BUTTON_RIGHT, 1, 1), {}},
      {Motion(kForeign, 1, 1, SDL_BUTTON_RMASK), {}},
      {Release(kMain, SDL_BUTTON_RIGHT, 4, 4), {"MouseUp 1 right at 4,4 held 1"}},
  });
}

// SDL makes mouse events of touches too; the fingers' own events stand for them.
TEST_F(SdlEventTranslation, MouseEventsMadeFromTouchesAreDropped) {
  Play({
      {Button(SDL_MOUSEBUTTONDOWN, kMain, SDL_BUTTON_LEFT, 3, 3, 1, SDL_TOUCH_MOUSEID), {}},
      {Motion(kMain, 4, 4, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID), {}},
      {Button(SDL_MOUSEBUTTONUP, kMain, SDL_BUTTON_LEFT, 4, 4, 1, SDL_TOUCH_MOUSEID), {}},
      {Press(kMain, SDL_BUTTON_RIGHT, 9, 9), {"MouseDown 1 right at 9,9 held 2"}},
  });
}

TEST_F(SdlEventTranslation, FingersInTheWindowsPixels) {
  FWindows.Points = true;  // a finger's place is a fraction of the window, whatever its points
  FWindows.PixelsPerPoint[kMain] = 2;
  FNow.Focus = kPopup;
  Play({
      {Finger(SDL_FINGERDOWN, kMain, 0.5f, 0.25f), {"TouchDown 1 at 400,150"}},
      {Finger(SDL_FINGERMOTION, kMain, 0.999f, 0.999f), {"TouchMove 1 at 799,599"}},
      // Slid off the window: past its edges, rounded down.
      {Finger(SDL_FINGERMOTION, kMain, -0.001f, 1.5f), {"TouchMove 1 at -1,900"}},
      {Finger(SDL_FINGERUP, kMain, 0.1f, 0.1f), {"TouchUp 1 at 80,60"}},
      // No window named: the one with the keyboard.
      {Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), {"TouchDown 2 at 100,50"}},
      {Finger(SDL_FINGERDOWN, kForeign, 0.5f, 0.5f), {}},
  });
  FNow.Focus = 0;
  Play({{Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), {}}});
  FNow.Focus = kForeign;
  Play({{Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), {}}});
  // Ours by the table, already gone from SDL's.
  FNow.Pixels.erase(kMain);
  Play({{Finger(SDL_FINGERDOWN, kMain, 0.5f, 0.5f), {}}});
}

// A finger is the same from its touch to its lift, and told apart from every other finger, of its own
// device or of another with the same numbers.
TEST_F(SdlEventTranslation, FingersKeepTheirOwnIds) {
  const auto finger = [&](Uint32 Type, SDL_TouchID Touch, SDL_FingerID Which) {
    std::deque<TBackendEvent> out;
    TranslateSdlEvent(Finger(Type, kMain, 0.5f, 0.5f, Touch, Which), FNow, FWindows, FState, out);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? int64_t{-1} : out.front().Finger;
  };
  const int64_t first = finger(SDL_FINGERDOWN, 1, 0);
  EXPECT_EQ(finger(SDL_FINGERMOTION, 1, 0), first);
  EXPECT_EQ(finger(SDL_FINGERUP, 1, 0), first);
  const std::vector<int64_t> others = {finger(SDL_FINGERDOWN, 1, 1), finger(SDL_FINGERDOWN, 2, 0),
                                       finger(SDL_FINGERDOWN, 0, 1), finger(SDL_FINGERDOWN, 2, 1)};
  for (size_t i = 0; i < others.size(); ++i) {
    EXPECT_NE(others[i], first) << i;
    for (size_t j = i + 1; j < others.size(); ++j) EXPECT_NE(others[i], others[j]) << i << " " << j;
  }
}

TEST_F(SdlEventTranslation, KeysWithTheirModifiersAndRepeats) {
  Play({
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_A), {"KeyDown 1 vk 41"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_A, KMOD_NONE, 1), {"KeyDown 1 vk 41 repeat"}},
      {Key(SDL_KEYUP, kMain, SDL_SCANCODE_A), {"KeyUp 1 vk 41"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), {"KeyDown 1 vk 10 mods 1"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_RCTRL, KMOD_LSHIFT | KMOD_RCTRL), {"KeyDown 1 vk 11 mods 3"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_F5, KMOD_LSHIFT | KMOD_RCTRL | KMOD_RALT), {"KeyDown 1 vk 74 mods 7"}},
      // Caps and Num Lock are no modifiers of the platform's.
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_SPACE, KMOD_CAPS | KMOD_NUM), {"KeyDown 1 vk 20"}},
  });
}

// Other events carry the modifiers as the last key event left them, even one that gave no event itself.
TEST_F(SdlEventTranslation, OtherEventsCarryTheModifiersOfTheLastKey) {
  Play({
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_LCTRL, KMOD_LCTRL), {"KeyDown 1 vk 11 mods 2"}},
      {Press(kMain, SDL_BUTTON_LEFT, 1, 1), {"MouseDown 1 left at 1,1 held 1 mods 2"}},
      {Text(kMain, "x"), {"Char 1 U+0078 mods 2"}},
      // A key of no virtual key, and a key in a window not ours.
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_MUTE, KMOD_LCTRL | KMOD_LALT), {}},
      {Motion(kMain, 2, 2, SDL_BUTTON_LMASK), {"MouseMove 1 at 2,2 held 1 mods 6"}},
      {Key(SDL_KEYUP, kForeign, SDL_SCANCODE_LCTRL, KMOD_NONE), {}},
      {Window(kMain, SDL_WINDOWEVENT_CLOSE), {"CloseRequest 1"}},
  });
}

TEST_F(SdlEventTranslation, ReleasesOnlyInTheWindowWithTheKeyboard) {
  Play({
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_B), {"KeyDown 1 vk 42"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_C), {"KeyDown 1 vk 43"}},
      {Key(SDL_KEYUP, kMain, SDL_SCANCODE_B), {"KeyUp 1 vk 42"}},
  });
  // As the window loses the keyboard SDL lets go of every key held; the keys are still down.
  FNow.Focus = 0;
  Play({{Key(SDL_KEYUP, kMain, SDL_SCANCODE_C), {}}});
  FNow.Focus = kPopup;
  Play({
      {Key(SDL_KEYUP, kMain, SDL_SCANCODE_C), {}},
      // A press goes to the window it names.
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_C), {"KeyDown 1 vk 43"}},
      {Key(SDL_KEYDOWN, kForeign, SDL_SCANCODE_C), {}},
  });
}

// Without the window system's own events (Wayland), SDL's presses of the modifiers held as the focus comes
// read as repeats; the first other key ends that.
TEST_F(SdlEventTranslation, ModifiersHeldAsTheFocusComesAreRepeats) {
  Play({
      {Window(kMain, SDL_WINDOWEVENT_FOCUS_GAINED), {"FocusIn 1"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT), {"KeyDown 1 vk 10 repeat mods 1"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_LCTRL, KMOD_LSHIFT | KMOD_LCTRL), {"KeyDown 1 vk 11 repeat mods 3"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_ESCAPE, KMOD_LSHIFT | KMOD_LCTRL), {"KeyDown 1 vk 1B mods 3"}},
      {Key(SDL_KEYUP, kMain, SDL_SCANCODE_LCTRL, KMOD_LSHIFT), {"KeyUp 1 vk 11 mods 1"}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_LCTRL, KMOD_LSHIFT | KMOD_LCTRL), {"KeyDown 1 vk 11 mods 3"}},
      // Also as another window of SDL's gets the keyboard: the held keys follow SDL, ours or not.
      {Window(kForeign, SDL_WINDOWEVENT_FOCUS_GAINED), {}},
      {Key(SDL_KEYDOWN, kMain, SDL_SCANCODE_RALT, KMOD_LSHIFT | KMOD_LCTRL | KMOD_RALT),
       {"KeyDown 1 vk 12 repeat mods 7"}},
  });
}

TEST_F(SdlEventTranslation, TypedTextAsOneCharacterEach) {
  Play({
      {Text(kMain, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
       {"Char 1 U+0061", "Char 1 U+00E9", "Char 1 U+20AC", "Char 1 U+1F600"}},
      // A broken sequence is still typed, as the replacement character.
      {Text(kPopup, "\xFFz"), {"Char 2 U+FFFD", "Char 2 U+007A"}},
      {Text(kMain, ""), {}},
      {Text(kForeign, "a"), {}},
  });
}

}  // namespace
