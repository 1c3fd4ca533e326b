// Waiting for the event loop's next event without SDL's own wait.
#pragma once

#include <memory>

struct TSdlWindowTable;
class TDesktopSettingsWatch;

// Not SDL_WaitEvent: while it waits, each event it queues makes it send a wake-up message to one of our
// windows over a second X connection, and when that event is the close request the window may be
// destroyed before the X server handles the message, which then fails with BadWindow and ends the
// program with exit code 1. Waiting on the display connection ourselves sends nothing, and lets a
// termination signal and the X11 desktop's settings wake the loop as well.
class TSdlWait {
 public:
  // The bound covers sources SDL reads without a descriptor we can see (an input method on the session bus).
  static constexpr int kMaxWaitMs = 500;

  TSdlWait();
  ~TSdlWait();
  TSdlWait(const TSdlWait&) = delete;
  TSdlWait& operator=(const TSdlWait&) = delete;

  // Returns when the display connection, the desktop's settings or the signal pipe have something to
  // read, or after TimeoutMs. Watches the settings only once there is a window: they only matter from then on.
  void Wait(const TSdlWindowTable& Windows, int TimeoutMs = kMaxWaitMs);
  // True once for a wait that the desktop's settings ended, when a setting may have changed.
  bool TakeSettingsChange();

 private:
  int DisplayFd(const TSdlWindowTable& Windows);
  int SettingsFd(const TSdlWindowTable& Windows);

  std::unique_ptr<TDesktopSettingsWatch> FWatch;
  bool FSettingsReady = false;
  int FSignalFd = -1;
  int FDisplayFd = -1;
};
