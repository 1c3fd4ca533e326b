#include "platform/backend/sdl/SdlVideo.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/backend/sdl/SdlDisplay.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

// With no session bus address in the environment, D-Bus starts looking for a bus by launching a helper
// program (tens of milliseconds, and a bus process of its own where the helper is installed), only for
// SDL to find no input method there. Where no session bus runs, SDL is told so while it starts; it
// does not ask again later.
class TNoSessionBusAutolaunch {
 public:
  TNoSessionBusAutolaunch() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || SessionBusRuns()) return;
    FSet = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
  }
  ~TNoSessionBusAutolaunch() {
    if (FSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  TNoSessionBusAutolaunch(const TNoSessionBusAutolaunch&) = delete;
  TNoSessionBusAutolaunch& operator=(const TNoSessionBusAutolaunch&) = delete;

 private:
  // The per-user bus of a login session listens where the runtime directory says.
  static bool SessionBusRuns() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return false;
    struct stat st {};
    return stat((std::string(dir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  }

  bool FSet = false;
};

// The window systems a user can see the board on. SDL would fall back to drivers that show nothing (an
// offscreen or dummy one) and run invisibly for ever; a developer may still name one of those in
// SDL_VIDEODRIVER when PICTURE_BOARD_ANY_VIDEO_DRIVER is 1.
constexpr const char* kRealDrivers[] = {"x11", "wayland"};

// Appends step by step: GCC 12 at -O3 sees overlapping copies in "a" + std::string(b) that are not there.
void AddToList(std::string& List, std::string_view Name) {
  if (!List.empty()) List += ',';
  List += Name;
}

void AddQuoted(std::string& Text, const char* Name, const char* Value) {
  Text += Value && *Value ? Fill(Tr("{} is \"{}\""), {Name, Value}) : Fill(Tr("{} is not set"), {Name});
}

std::string NoDisplayMessage(const char* Reason) {
  std::string where;
  AddQuoted(where, "DISPLAY", std::getenv("DISPLAY"));
  where += ", ";
  AddQuoted(where, "WAYLAND_DISPLAY", std::getenv("WAYLAND_DISPLAY"));
  std::string text = Fill(Tr("Cannot open a window: no X11 or Wayland display could be reached ({})"), {where});
  if (Reason && *Reason) {
    text += "; ";
    text += Reason;
  }
  return text;
}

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

std::string VideoDriversToTry() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* any = std::getenv("PICTURE_BOARD_ANY_VIDEO_DRIVER");
  if (asked && *asked && any && std::strcmp(any, "1") == 0) return asked;
  std::string list;
  // The user's choice among the real ones, in the user's order, else SDL's own order of them.
  for (std::string_view rest = asked ? asked : ""; !rest.empty();) {
    const size_t comma = rest.find(',');
    const std::string_view name = rest.substr(0, comma);
    for (const char* real : kRealDrivers)
      if (name == real) AddToList(list, name);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  if (!list.empty()) return list;
  // Wayland's library complains on standard error where it cannot even look for a display.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool waylandPossible = (runtime && *runtime) || (wayland && wayland[0] == '/');
  for (const char* real : kRealDrivers)
    if (std::strcmp(real, "wayland") != 0 || waylandPossible) AddToList(list, real);
  return list;
}

void TSdlShared::EnsureVideo() {
  if (VideoUp) return;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, VideoDriversToTry().c_str(), SDL_HINT_OVERRIDE);
  // SDL 2.26 reads the window's class and app_id from the environment as it makes a window.
  if (!ApplicationId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", ApplicationId.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ApplicationId.c_str(), 1);
  }
  // SDL would turn SIGINT and SIGTERM into a quit event that a program with windows never sees.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The program decides what closing a window means; a quit event then means the display is gone.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL's default of 32 pixels turns quick clicks on two neighbouring things into a double click.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "4");
  {
    const TNoSessionBusAutolaunch noAutolaunch;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Exception(NoDisplayMessage(SDL_GetError()));
  }
  VideoUp = true;
  // The window's own pixels: on X11 a shared-memory image, which costs less start-up time, memory and
  // CPU per move than SDL's texture-backed surface on machines without a GPU. SDL's Wayland driver has
  // only the texture-backed one (drawn through its renderer, updated in the rectangles presented).
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver && std::strcmp(driver, "x11") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, x11 ? "0" : "1");
  if (!x11) {
    Windows.Points = true;
    DesktopPixelsPerPoint = ProbePixelsPerPoint();
  }
  PassOnSystemKeyEvents();
  SDL_StartTextInput();
}
