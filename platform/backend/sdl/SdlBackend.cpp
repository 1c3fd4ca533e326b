#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/DesktopScale.h"
#include "platform/backend/sdl/SdlAudio.h"
#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlEvents.h"
#include "platform/backend/sdl/SdlMessageBox.h"
#include "platform/backend/sdl/SdlSwitches.h"
#include "platform/backend/sdl/SdlVideo.h"
#include "platform/backend/sdl/SdlWait.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/system/SysUtils.h"
#include "platform/system/TerminationSignals.h"

namespace {

class TSdlWindowQueries final : public ISdlWindowQueries {
 public:
  uint32_t KeyboardFocus() const override {
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
  }
  bool SizeInPixels(uint32_t WindowId, int& Width, int& Height) const override {
    SDL_Window* w = SDL_GetWindowFromID(WindowId);
    if (!w) return false;
    SDL_GetWindowSizeInPixels(w, &Width, &Height);
    return true;
  }
};

class TSdlBackend final : public IBackend {
 public:
  explicit TSdlBackend(const std::string& ApplicationId) : FShared(std::make_shared<TSdlShared>()) {
    FShared->ApplicationId = ApplicationId;
  }

  ~TSdlBackend() override {
    FSwitches.reset();  // before SDL goes
    if (!FShared->VideoUp) return;
    FShared->Cursors.Free();
    FShared->VideoUp = false;
    SDL_Quit();
  }

  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  std::unique_ptr<IBackendWindow> CreateWindow(const TWindowParams& Params) override {
    return CreateSdlWindow(FShared, Params);
  }

  bool PollEvent(TBackendEvent& Event) override {
    FShared->EnsureVideo();
    if (TakeTerminationRequest()) {
      Event = TBackendEvent{};
      Event.Kind = TBackendEventKind::Terminate;
      return true;
    }
    if (FWait.TakeSettingsChange() && DesktopScaleChanged(Event)) return true;
    for (;;) {
      if (TakePending(Event)) return true;
      SDL_Event e;
      if (!SDL_PollEvent(&e)) return false;
      // SDL's Wayland driver tells of a lost compositor only this way; nothing can be shown any more.
      if (e.type == SDL_QUIT) FDisplayLost = true;
      if (FDisplayLost) throw Exception("The connection to the display was lost");
      // The window system's own events, where SDL passes them on (X11).
      if (e.type == SDL_SYSWMEVENT) FeedSystemEvent(e, FInput.HeldKeys);
      if (FSwitches && FSwitches->Take(e, FPending)) continue;
      TranslateSdlEvent(e, TSdlWindowQueries(), FShared->Windows, FInput, FPending);
      // On another monitor, which may have a density of its own (Windows): the scale follows it.
      if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED &&
          DesktopScaleChanged(Event, SDL_GetWindowFromID(e.window.windowID)))
        return true;
    }
  }

  bool WaitEvent(TBackendEvent& Event) override {
    FShared->EnsureVideo();
    for (;;) {
      if (PollEvent(Event)) return true;
      FWait.Wait(FShared->Windows, WaitBound(TSdlWait::kMaxWaitMs));
    }
  }

  // The same wait as WaitEvent's, bounded by the deadline.
  TWaitResult WaitEventTimeout(TBackendEvent& Event, uint32_t TimeoutMs) override {
    FShared->EnsureVideo();
    const uint64_t deadline = SDL_GetTicks64() + TimeoutMs;
    for (;;) {
      if (PollEvent(Event)) return TWaitResult::Event;
      const uint64_t now = SDL_GetTicks64();
      if (now >= deadline) return TWaitResult::Timeout;
      FWait.Wait(FShared->Windows, WaitBound(static_cast<int>(std::min<uint64_t>(deadline - now, TSdlWait::kMaxWaitMs))));
    }
  }

  uint64_t TickCount() override { return SDL_GetTicks64(); }

  bool WatchSwitches() override {
    FShared->EnsureVideo();
    if (!FSwitches) FSwitches = std::make_unique<TSdlSwitches>();
    return FSwitches->Start();
  }

  uint32_t FocusedWindowId() override {
    if (!FShared->VideoUp) return 0;
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
  }

  TRect WorkArea(TPoint Point) override {
    FShared->EnsureVideo();
    const int count = SDL_GetNumVideoDisplays();
    int display = 0;
    for (int i = 0; i < count; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayBounds(i, &r) == 0 && InPixels(r).Contains(Point)) {
        display = i;
        break;
      }
    }
    SDL_Rect r{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 && SDL_GetDisplayBounds(display, &r) != 0) return {};
    return InPixels(r);
  }

  void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) override {
    ShowSdlMessageBox(FShared->VideoUp ? SDL_GetKeyboardFocus() : nullptr, Title, Text, IsError);
  }

  // The desktop's settings, not the monitor's millimetres, which say nothing of how big the user wants
  // things and are often wrong.
  // On Wayland the compositor's scale is the desktop's.
  int ScreenPixelsPerInch() override {
    const TDesktopSettings& settings = DesktopSettings();  // brings SDL's video up
    if (FShared->Windows.Points) return static_cast<int>(std::lround(96 * FShared->DesktopPixelsPerPoint));
    return ChooseTextDensity(settings);
  }
  double DesktopScale() override {
    const TDesktopSettings& settings = DesktopSettings();
    return FShared->Windows.Points ? FShared->DesktopPixelsPerPoint : ChooseDesktopScale(settings);
  }

  std::unique_ptr<IAudioOutput> OpenAudio(std::string& Error) override { return OpenSdlAudio(Error); }

  TRect ScreenBounds() override {
    FShared->EnsureVideo();
    SDL_Rect r{};
    if (SDL_GetDisplayBounds(0, &r) != 0) {
      throw Exception(std::string("Cannot read the size of the screen: ") + SDL_GetError());
    }
    return InPixels(r);
  }

  // A display's bounds, which SDL gives in points on Wayland.
  TRect InPixels(const SDL_Rect& r) const {
    const double k = FShared->Windows.Points ? FShared->DesktopPixelsPerPoint : 1.0;
    return {ToPixels(r.x, k), ToPixels(r.y, k), ToPixels(int64_t{r.x} + r.w, k), ToPixels(int64_t{r.y} + r.h, k)};
  }

 private:
  // SDL reads joysticks only as its events are pumped, from descriptors the wait does not see: while
  // switches are watched, the wait is short enough for a press to be felt at once.
  int WaitBound(int TimeoutMs) const {
    return FSwitches && FSwitches->Started() ? std::min(TimeoutMs, kSwitchWaitMs) : TimeoutMs;
  }
  static constexpr int kSwitchWaitMs = 10;

  bool TakePending(TBackendEvent& Event) {
    if (FPending.empty()) return false;
    Event = FPending.front();
    FPending.pop_front();
    return true;
  }

  // The desktop's settings changed: its scale, if that changed with them, for every window.
  bool DesktopScaleChanged(TBackendEvent& Event, SDL_Window* Window = nullptr) {
    const double before = ChooseDesktopScale(DesktopSettings());
    FDesktop = ReadDesktopSettings(Window);
    const double now = ChooseDesktopScale(*FDesktop);
    if (now == before) return false;
    Event = TBackendEvent{};
    Event.Kind = TBackendEventKind::ScaleChanged;
    Event.Scale = now;
    return true;
  }

  const TDesktopSettings& DesktopSettings() {
    if (!FDesktop) {
      FShared->EnsureVideo();
      FDesktop = ReadDesktopSettings();
    }
    return *FDesktop;
  }

  std::shared_ptr<TSdlShared> FShared;
  TSdlWait FWait;  // watches termination signals from the start
  std::optional<TDesktopSettings> FDesktop;
  std::deque<TBackendEvent> FPending;
  TSdlInputState FInput;
  bool FDisplayLost = false;
  std::unique_ptr<TSdlSwitches> FSwitches;  // only once asked for: opening devices costs the start-up
};

}  // namespace

std::unique_ptr<IBackend> CreateSdlBackend(const std::string& ApplicationId) {
  return std::make_unique<TSdlBackend>(ApplicationId);
}
