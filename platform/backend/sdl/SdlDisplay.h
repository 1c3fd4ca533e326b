// What SDL knows of the window system's connection. Apart, because the X11 headers it needs define names
// (None, Status, ...) that clash with the platform's.
#pragma once

union SDL_Event;
struct SDL_Window;
class THeldKeys;

// The descriptor of the X connection the window is on; -1 for a null window or another window system.
int X11ConnectionFd(SDL_Window* Window);

// Asks SDL to pass on the window system's focus, key map and key events, and only those, where it can.
// Once SDL's video is up, before there is a window: setting SDL's filter empties its queue.
void PassOnSystemKeyEvents();

// Feeds Keys one of the window system's events SDL passed on.
void FeedSystemEvent(const SDL_Event& Event, THeldKeys& Keys);

struct TDesktopSettings;
// What the X11 desktop says of its scale and font resolution (see DesktopScale.h), read over a connection
// of its own; nothing where SDL is not on X11 or the display cannot be reached.
TDesktopSettings ReadX11DesktopSettings();

// Hears of the X11 desktop changing its settings while the program runs (the root window's resources,
// the settings manager's XSETTINGS), over a connection of its own. Inert where SDL is not on X11.
class TX11SettingsWatch {
 public:
  TX11SettingsWatch();
  ~TX11SettingsWatch();
  TX11SettingsWatch(const TX11SettingsWatch&) = delete;
  TX11SettingsWatch& operator=(const TX11SettingsWatch&) = delete;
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
