#include "platform/backend/sdl/SdlDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>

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
