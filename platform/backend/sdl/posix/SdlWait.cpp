#include "platform/backend/sdl/SdlWait.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>

#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlVideo.h"
#include "platform/system/TerminationSignals.h"

TSdlWait::TSdlWait() : FSignalFd(WatchTerminationSignals()) {}

TSdlWait::~TSdlWait() = default;

void TSdlWait::Wait(const TSdlWindowTable& Windows, int TimeoutMs) {
  std::array<pollfd, 3> fds{};
  nfds_t n = 0;
  if (FSignalFd >= 0) fds[n++] = pollfd{FSignalFd, POLLIN, 0};
  const int display = DisplayFd(Windows);
  if (display >= 0) {
    fds[n++] = pollfd{display, POLLIN, 0};
    const int settings = SettingsFd(Windows);
    const nfds_t settingsAt = n;
    if (settings >= 0) fds[n++] = pollfd{settings, POLLIN, 0};
    ::poll(fds.data(), n, TimeoutMs);
    FSettingsReady = settings >= 0 && (fds[settingsAt].revents & POLLIN) != 0;
  } else {
    // A window system without a descriptor at hand: SDL's own wait, in short steps so that a signal is
    // still seen soon.
    SDL_WaitEventTimeout(nullptr, std::min(TimeoutMs, 50));
  }
}

bool TSdlWait::TakeSettingsChange() {
  if (!FSettingsReady) return false;
  FSettingsReady = false;
  return FWatch && FWatch->Changed();
}

// The X connection's descriptor; -1 on other window systems or before there is a window.
int TSdlWait::DisplayFd(const TSdlWindowTable& Windows) {
  if (FDisplayFd >= 0 || Windows.Ids.empty()) return FDisplayFd;
  FDisplayFd = DisplayConnectionFd(SDL_GetWindowFromID(*Windows.Ids.begin()));
  return FDisplayFd;
}

int TSdlWait::SettingsFd(const TSdlWindowTable& Windows) {
  if (!FWatch && !Windows.Ids.empty() && !Windows.Points) FWatch = std::make_unique<TDesktopSettingsWatch>();
  return FWatch ? FWatch->Fd() : -1;
}
