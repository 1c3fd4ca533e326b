#include "platform/backend/sdl/SdlEvents.h"

#include <cmath>
#include <string_view>

#include "platform/backend/sdl/SdlKeys.h"
#include "platform/system/Utf8.h"

namespace {

uint32_t ButtonBit(TBackendMouseButton b) {
  switch (b) {
    case TBackendMouseButton::Left: return 1;
    case TBackendMouseButton::Right: return 2;
    case TBackendMouseButton::Middle: return 4;
  }
  return 0;
}

uint32_t ButtonsFromSdlState(uint32_t state) {
  uint32_t held = 0;
  if (state & SDL_BUTTON_LMASK) held |= 1;
  if (state & SDL_BUTTON_RMASK) held |= 2;
  if (state & SDL_BUTTON_MMASK) held |= 4;
  return held;
}

void TranslateWindowEvent(const SDL_WindowEvent& e, const ISdlWindowQueries& Now, TSdlWindowTable& Windows,
                          TBackendEvent out, std::deque<TBackendEvent>& Out) {
  if (!Windows.Known(e.windowID)) return;
  out.WindowId = e.windowID;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: out.Kind = TBackendEventKind::CloseRequest; break;
    case SDL_WINDOWEVENT_EXPOSED: out.Kind = TBackendEventKind::Expose; break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      out.Kind = TBackendEventKind::Resized;
      out.Width = e.data1;
      out.Height = e.data2;
      int pw = 0, ph = 0;
      if (!Windows.Points || !Now.SizeInPixels(e.windowID, pw, ph)) break;
      // In pixels; and where the window now has another number of them per point (it went to an output
      // of another scale), the scale comes first.
      out.Width = pw;
      out.Height = ph;
      const double before = Windows.Ratio(e.windowID);
      const double now = e.data1 > 0 ? static_cast<double>(pw) / e.data1 : before;
      Windows.PixelsPerPoint[e.windowID] = now;
      if (now != before) {
        TBackendEvent scale = out;
        scale.Kind = TBackendEventKind::ScaleChanged;
        scale.Scale = now;
        Out.push_back(scale);
      }
      break;
    }
    case SDL_WINDOWEVENT_LEAVE: out.Kind = TBackendEventKind::PointerLeftWindow; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.Kind = TBackendEventKind::FocusIn; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: out.Kind = TBackendEventKind::FocusOut; break;
    case SDL_WINDOWEVENT_MINIMIZED: out.Kind = TBackendEventKind::Minimized; break;
    default: return;
  }
  Out.push_back(out);
}

void TranslateMotion(const SDL_MouseMotionEvent& e, const TSdlWindowTable& Windows, TSdlInputState& State,
                     TBackendEvent out, std::deque<TBackendEvent>& Out) {
  if (!Windows.Known(e.windowID) || e.which == SDL_TOUCH_MOUSEID) return;
  State.ButtonsHeld = ButtonsFromSdlState(e.state);
  out.Kind = TBackendEventKind::MouseMove;
  out.WindowId = e.windowID;
  out.X = ToPixels(e.x, Windows.Ratio(e.windowID));
  out.Y = ToPixels(e.y, Windows.Ratio(e.windowID));
  out.ButtonsHeld = State.ButtonsHeld;
  Out.push_back(out);
}

void TranslateButton(const SDL_MouseButtonEvent& e, const TSdlWindowTable& Windows, TSdlInputState& State,
                     TBackendEvent out, std::deque<TBackendEvent>& Out) {
  if (!Windows.Known(e.windowID) || e.which == SDL_TOUCH_MOUSEID) return;
  switch (e.button) {
    case SDL_BUTTON_LEFT: out.Button = TBackendMouseButton::Left; break;
    case SDL_BUTTON_RIGHT: out.Button = TBackendMouseButton::Right; break;
    case SDL_BUTTON_MIDDLE: out.Button = TBackendMouseButton::Middle; break;
    default: return;
  }
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // Held buttons as they are after this event: a press counts its button, a release no longer does.
  if (down) {
    State.ButtonsHeld |= ButtonBit(out.Button);
  } else {
    State.ButtonsHeld &= ~ButtonBit(out.Button);
  }
  out.Kind = down ? TBackendEventKind::MouseDown : TBackendEventKind::MouseUp;
  out.WindowId = e.windowID;
  out.X = ToPixels(e.x, Windows.Ratio(e.windowID));
  out.Y = ToPixels(e.y, Windows.Ratio(e.windowID));
  // Only the press of a double click says so; its release is an ordinary one.
  out.DoubleClick = down && e.clicks >= 2;
  out.ButtonsHeld = State.ButtonsHeld;
  Out.push_back(out);
}

void TranslateFinger(const SDL_TouchFingerEvent& e, const ISdlWindowQueries& Now, const TSdlWindowTable& Windows,
                     TBackendEvent out, std::deque<TBackendEvent>& Out) {
  // The window the finger is over, else the one with the keyboard (a touch screen's events may name none).
  const uint32_t id = e.windowID != 0 ? e.windowID : Now.KeyboardFocus();
  int pw = 0, ph = 0;
  if (!Windows.Known(id) || !Now.SizeInPixels(id, pw, ph)) return;
  out.Kind = e.type == SDL_FINGERDOWN ? TBackendEventKind::TouchDown
             : e.type == SDL_FINGERUP ? TBackendEventKind::TouchUp
                                      : TBackendEventKind::TouchMove;
  out.WindowId = id;
  // Normalised to the window; a finger that has slid off it is past 0 or 1.
  out.X = static_cast<int32_t>(std::floor(static_cast<double>(e.x) * pw));
  out.Y = static_cast<int32_t>(std::floor(static_cast<double>(e.y) * ph));
  // A device's fingers are numbered on their own; two touch screens may both have a finger 0.
  out.Finger = static_cast<int64_t>(static_cast<uint64_t>(e.touchId) * 0x9E3779B97F4A7C15ull ^
                                    static_cast<uint64_t>(e.fingerId));
  Out.push_back(out);
}

void TranslateKey(const SDL_KeyboardEvent& e, bool HeldAtFocus, const ISdlWindowQueries& Now,
                  const TSdlWindowTable& Windows, TBackendEvent out, std::deque<TBackendEvent>& Out) {
  if (!Windows.Known(e.windowID)) return;
  const uint16_t vk = VirtualKeyFromSdl(e.keysym);
  if (vk == 0) return;
  // As the window loses the keyboard SDL releases every key held; those keys are not released.
  if (e.type == SDL_KEYUP && Now.KeyboardFocus() != e.windowID) return;
  out.Kind = e.type == SDL_KEYDOWN ? TBackendEventKind::KeyDown : TBackendEventKind::KeyUp;
  out.WindowId = e.windowID;
  out.VirtualKey = vk;
  out.Repeat = e.repeat != 0 || HeldAtFocus;
  Out.push_back(out);
}

void TranslateText(const SDL_TextInputEvent& e, const TSdlWindowTable& Windows, TBackendEvent out,
                   std::deque<TBackendEvent>& Out) {
  if (!Windows.Known(e.windowID)) return;
  out.Kind = TBackendEventKind::Char;
  out.WindowId = e.windowID;
  // A broken UTF-8 sequence becomes U+FFFD rather than vanishing.
  const std::string_view text(e.text);
  for (size_t i = 0; i < text.size();) {
    out.Character = NextCodePoint(text, i);
    Out.push_back(out);
  }
}

}  // namespace

void TranslateSdlEvent(const SDL_Event& Event, const ISdlWindowQueries& Now, TSdlWindowTable& Windows,
                       TSdlInputState& State, std::deque<TBackendEvent>& Out) {
  // The held keys hear of the focus and of every key, ours or not, to stay in step with SDL.
  bool heldAtFocus = false;
  switch (Event.type) {
    case SDL_WINDOWEVENT:
      if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) State.HeldKeys.FocusGained();
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      State.Modifiers = ModifiersFromSdl(Event.key.keysym.mod);
      heldAtFocus = State.HeldKeys.Held(static_cast<unsigned>(Event.key.keysym.scancode),
                                        IsModifierKey(Event.key.keysym.scancode), Event.type == SDL_KEYDOWN);
      break;
    default: break;
  }
  TBackendEvent out;
  out.Modifiers = State.Modifiers;
  switch (Event.type) {
    case SDL_WINDOWEVENT: TranslateWindowEvent(Event.window, Now, Windows, out, Out); break;
    case SDL_MOUSEMOTION: TranslateMotion(Event.motion, Windows, State, out, Out); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: TranslateButton(Event.button, Windows, State, out, Out); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: TranslateFinger(Event.tfinger, Now, Windows, out, Out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(Event.key, heldAtFocus, Now, Windows, out, Out); break;
    case SDL_TEXTINPUT: TranslateText(Event.text, Windows, out, Out); break;
    default: break;
  }
}
