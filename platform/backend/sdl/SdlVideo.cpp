#include "platform/backend/sdl/SdlVideo.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/backend/sdl/SdlDriver.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

// What a new window gets before the compositor says which output it is on: SDL gives it the largest
// scale of the outputs. A hidden window is never shown, so the compositor never sees it.
double ProbePixelsPerPoint() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1000, 1000, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!probe) return 1;
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(probe, &w, &h);
  SDL_DestroyWindow(probe);
  return w > 1000 ? w / 1000.0 : 1.0;
}

}  // namespace

void TSdlShared::EnsureVideo() {
  if (VideoUp) return;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDriversToTry().c_str(), SDL_HINT_OVERRIDE);
  if (!ApplicationId.empty()) NameApplication(ApplicationId);
  // SDL would turn SIGINT and SIGTERM into a quit event that a program with windows never sees.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The program decides what closing a window means; a quit event then means the display is gone.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL's default of 32 pixels turns quick clicks on two neighbouring things into a double click.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
  {
    const TVideoStartGuard guard;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Exception(NoDisplayMessage(SDL_GetError()));
  }
  VideoUp = true;
  // The window's own pixels: on X11 a shared-memory image, which costs less start-up time, memory and
  // CPU per move than SDL's texture-backed surface on machines without a GPU. SDL's Wayland driver has
  // only the texture-backed one (drawn through its renderer, updated in the rectangles presented).
  const bool points = DriverSizesInPoints(SDL_GetCurrentVideoDriver());
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, points ? "1" : "0");
  if (points) {
    Windows.Points = true;
    DesktopPixelsPerPoint = ProbePixelsPerPoint();
  }
  PassOnSystemKeyEvents();
  SDL_StartTextInput();
}
