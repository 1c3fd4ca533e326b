// What the operating system's side sets around SDL's video: which drivers show a window a user can
// see, the environment SDL reads as it starts, and what is said where no display can be reached.
#pragma once

#include <string>

struct SDL_Window;

// The drivers to hand SDL. Linux: X11 and Wayland only, in the order SDL_VIDEODRIVER names them, else
// SDL's own order (Wayland left out where it cannot even look for a display). Windows: its own. What
// SDL_VIDEODRIVER says, unchecked, when PICTURE_BOARD_ANY_VIDEO_DRIVER is 1.
std::string VideoDriversToTry();

// The error raised where SDL's video cannot start, with SDL's reason.
std::string NoDisplayMessage(const char* Reason);

// The name the window system groups the program's windows by (its class, its application id).
void NameApplication(const std::string& Id);

// Has the window hear of the session's end where the system tells windows (Windows: the session-end work
// is done before the process is ended).
void WatchSessionEnd(SDL_Window* Window);

// Whether the driver sizes windows in the compositor's points rather than in pixels (Wayland).
bool DriverSizesInPoints(const char* Driver);

// Held while SDL's video starts: what SDL should not do then.
class TVideoStartGuard {
 public:
  TVideoStartGuard();
  ~TVideoStartGuard();
  TVideoStartGuard(const TVideoStartGuard&) = delete;
  TVideoStartGuard& operator=(const TVideoStartGuard&) = delete;

 private:
  bool FSet = false;
};

// Held while SDL's message box is up: what the box needs of the process then (on X11 a UTF-8 locale).
class TMessageBoxGuard {
 public:
  TMessageBoxGuard();
  ~TMessageBoxGuard();
  TMessageBoxGuard(const TMessageBoxGuard&) = delete;
  TMessageBoxGuard& operator=(const TMessageBoxGuard&) = delete;

 private:
  bool FChanged = false;
  bool FHadOld = false;
  std::string FOld;
};
