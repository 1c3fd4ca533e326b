// The desktop around SDL's windows: its connection, its settings and the system's own events. The Linux
// side (posix/) speaks X11 itself, apart because the X11 headers define names (None, Status, ...) that
// clash with the platform's; the Windows side (windows/) asks Windows.
#pragma once

union SDL_Event;
struct SDL_Window;
class THeldKeys;

// The descriptor of the X connection the window is on; -1 for a null window or another window system.
int DisplayConnectionFd(SDL_Window* Window);

// Asks SDL to pass on the window system's focus, key map and key events, and only those, where it can.
// Once SDL's video is up, before there is a window: setting SDL's filter empties its queue.
void PassOnSystemKeyEvents();

// Feeds Keys one of the window system's events SDL passed on.
void FeedSystemEvent(const SDL_Event& Event, THeldKeys& Keys);

struct TDesktopSettings;
// What the desktop says of its scale and font resolution (see DesktopScale.h): on X11 read over a
// connection of its own, one scale for every monitor, nothing where SDL is not on X11 or the display
// cannot be reached; on Windows the density of the monitor Window is on (the main one without a window).
TDesktopSettings ReadDesktopSettings(SDL_Window* Window = nullptr);

// Hears of the desktop changing its settings while the program runs (on X11 the root window's resources
// and the settings manager's XSETTINGS, over a connection of its own). Inert elsewhere.
class TDesktopSettingsWatch {
 public:
  TDesktopSettingsWatch();
  ~TDesktopSettingsWatch();
  TDesktopSettingsWatch(const TDesktopSettingsWatch&) = delete;
  TDesktopSettingsWatch& operator=(const TDesktopSettingsWatch&) = delete;
  // The descriptor to wait on; -1 when there is nothing to watch.
  int Fd() const;
  // Takes what arrived; true when a setting may have changed.
  bool Changed();

 private:
  void WatchSettingsOwner();
  void* FDisplay = nullptr;
  unsigned long FOwner = 0;
  unsigned long FResources = 0;
  unsigned long FSettings = 0;
  unsigned long FSelection = 0;
};
