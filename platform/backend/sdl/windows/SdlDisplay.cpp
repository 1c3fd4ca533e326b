// The Windows desktop around SDL's windows: no connection to wait on and no key map to read; its scale
// is the pixels per inch of the window's monitor over 96.
#include "platform/backend/sdl/SdlDisplay.h"

#include <SDL.h>

#include "platform/backend/sdl/DesktopScale.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

int DisplayConnectionFd(SDL_Window*) { return -1; }

void PassOnSystemKeyEvents() {}

void FeedSystemEvent(const SDL_Event&, THeldKeys&) {}

TDesktopSettings ReadDesktopSettings(SDL_Window* Window) {
  TDesktopSettings settings;
  // The program says it knows each monitor's density (its manifest): SDL asks the monitor for its own
  // (its effective density, as the user's scale setting makes it). SDL's first display is the main one.
  const int display = Window ? SDL_GetWindowDisplayIndex(Window) : 0;
  float dpi = 0;
  if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0) {
    settings.XftDpi = dpi;
    return settings;
  }
  // Where SDL cannot say: the system's own density.
  if (HDC screen = GetDC(nullptr)) {
    const int system = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (system > 0) settings.XftDpi = system;
  }
  return settings;
}

TDesktopSettingsWatch::TDesktopSettingsWatch() = default;
TDesktopSettingsWatch::~TDesktopSettingsWatch() = default;
int TDesktopSettingsWatch::Fd() const { return -1; }
void TDesktopSettingsWatch::WatchSettingsOwner() {}
bool TDesktopSettingsWatch::Changed() { return false; }
