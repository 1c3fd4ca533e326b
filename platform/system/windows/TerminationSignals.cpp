// Ctrl+C, Ctrl+Break and a closed console, a log-off or a shut-down, as Windows tells a program through
// its console control handler, which runs on a thread of its own. The loop picks the request up. For the
// last three Windows ends the process as soon as the handler returns: it waits for the loop to end the
// program first (Windows gives it five seconds).
#include "platform/system/TerminationSignals.h"

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> gPending{false};

BOOL WINAPI OnControl(DWORD Kind) {
  switch (Kind) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: gPending = true; return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      gPending = true;
      Sleep(4500);  // the program's end ends this thread sooner
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int WatchTerminationSignals() {
  static const bool installed = SetConsoleCtrlHandler(OnControl, TRUE) != 0;
  static_cast<void>(installed);
  // No descriptor to wait on: the loop asks TakeTerminationRequest as it wakes.
  return -1;
}

bool TakeTerminationRequest() { return gPending.exchange(false); }
