// Windows: SDL's own wait, on the thread's message queue, in short steps so that a termination request
// (the console's Ctrl+C, a log-off) is seen soon.
#include "platform/backend/sdl/SdlWait.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/system/TerminationSignals.h"

TSdlWait::TSdlWait() : FSignalFd(WatchTerminationSignals()) {}
TSdlWait::~TSdlWait() = default;

void TSdlWait::Wait(const TSdlWindowTable&, int TimeoutMs) { SDL_WaitEventTimeout(nullptr, std::min(TimeoutMs, 50)); }

bool TSdlWait::TakeSettingsChange() { return false; }

int TSdlWait::DisplayFd(const TSdlWindowTable&) { return -1; }

int TSdlWait::SettingsFd(const TSdlWindowTable&) { return -1; }
