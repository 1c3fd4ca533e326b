// A session that ends on Windows: the system asks each window, then tells it, and may end the process as
// soon as the window has heard; SDL hears neither, and its hook sees only posted messages, so the window's
// procedure is wrapped.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/backend/sdl/SdlDriver.h"
#include "platform/system/SessionEnd.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

namespace {

constexpr wchar_t kSdlProcedure[] = L"picture-board.procedure";

LRESULT CALLBACK SessionProcedure(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  const auto sdl = reinterpret_cast<WNDPROC>(GetPropW(Window, kSdlProcedure));
  switch (Message) {
    case WM_QUERYENDSESSION: return TRUE;  // a board, even a locked one, never holds a session up
    case WM_ENDSESSION:
      if (W) DoSessionEndWork();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(Window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sdl));
      RemovePropW(Window, kSdlProcedure);
      break;
    default: break;
  }
  return CallWindowProcW(sdl, Window, Message, W, L);
}

}  // namespace

void WatchSessionEnd(SDL_Window* Window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(Window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
  HWND window = info.info.win.window;
  SetPropW(window, kSdlProcedure, reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SessionProcedure));
}
