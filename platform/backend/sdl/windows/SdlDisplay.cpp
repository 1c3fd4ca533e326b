// The Windows desktop around SDL's windows: no connection to wait on and no key map to read; its scale
// is the monitor's pixels per inch over 96.
#include "platform/backend/sdl/SdlDisplay.h"

#include <windows.h>

#include "platform/backend/sdl/DesktopScale.h"

int DisplayConnectionFd(SDL_Window*) { return -1; }

void PassOnSystemKeyEvents() {}

void FeedSystemEvent(const SDL_Event&, THeldKeys&) {}

TDesktopSettings ReadDesktopSettings() {
  TDesktopSettings settings;
  // The program says it knows each monitor's density (its manifest), so this is the main monitor's own.
  if (HDC screen = GetDC(nullptr)) {
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (dpi > 0) settings.XftDpi = dpi;
  }
  return settings;
}

TDesktopSettingsWatch::TDesktopSettingsWatch() = default;
TDesktopSettingsWatch::~TDesktopSettingsWatch() = default;
int TDesktopSettingsWatch::Fd() const { return -1; }
void TDesktopSettingsWatch::WatchSettingsOwner() {}
bool TDesktopSettingsWatch::Changed() { return false; }
