#include "platform/backend/sdl/SdlDisplay.h"

#include "platform/backend/sdl/HeldKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

int X11ConnectionFd(SDL_Window* Window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (Window && SDL_GetWindowWMInfo(Window, &info) && info.subsystem == SDL_SYSWM_X11)
    return ConnectionNumber(info.info.x11.display);
#else
  (void)Window;
#endif
  return -1;
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Every X event would otherwise become one more event in SDL's queue, pointer motion included.
int KeepSystemKeyEvents(void*, SDL_Event* Event) {
  if (Event->type != SDL_SYSWMEVENT) return 1;
  const SDL_SysWMmsg* msg = Event->syswm.msg;
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return 0;
  switch (msg->msg.x11.event.type) {
    case FocusIn:
    case KeymapNotify:
    case KeyPress:
    case KeyRelease: return 1;
    default: return 0;
  }
}

}  // namespace
#endif

void PassOnSystemKeyEvents() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  SDL_SetEventFilter(KeepSystemKeyEvents, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void FeedSystemEvent(const SDL_Event& Event, THeldKeys& Keys) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const SDL_SysWMmsg* msg = Event.syswm.msg;
  if (Event.type != SDL_SYSWMEVENT || !msg || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& x = msg->msg.x11.event;
  switch (x.type) {
    case FocusIn: Keys.SystemFocusIn(); break;
    case KeymapNotify:
      Keys.SystemKeymap(reinterpret_cast<const uint8_t*>(x.xkeymap.key_vector), sizeof x.xkeymap.key_vector);
      break;
    case KeyPress:
    case KeyRelease: Keys.SystemKey(x.xkey.keycode, x.type == KeyPress); break;
    default: break;
  }
#else
  (void)Event;
  (void)Keys;
#endif
}
