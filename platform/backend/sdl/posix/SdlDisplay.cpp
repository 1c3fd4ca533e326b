#include "platform/backend/sdl/SdlDisplay.h"

#include "platform/backend/sdl/DesktopScale.h"
#include "platform/backend/sdl/HeldKeys.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

int DisplayConnectionFd(SDL_Window* Window) {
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

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A desktop's settings manager may go between asking who it is and reading its window.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

TXSettings ReadXSettings(Display* Dpy) {
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(Dpy));
  const Atom selectionAtom = XInternAtom(Dpy, selection.c_str(), False);
  const Window owner = XGetSelectionOwner(Dpy, selectionAtom);
  if (owner == None) return {};
  const Atom settings = XInternAtom(Dpy, "_XSETTINGS_SETTINGS", False);
  XSync(Dpy, False);
  int (*old)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(Dpy, owner, settings, 0, 1 << 16, False, settings, &type, &format, &items,
                                        &after, &data);
  XSync(Dpy, False);
  XSetErrorHandler(old);
  TXSettings parsed;
  if (status == Success && data && format == 8)
    parsed = ParseXSettings(std::string_view(reinterpret_cast<const char*>(data), items));
  if (data) XFree(data);
  return parsed;
}

}  // namespace
#endif

TDesktopSettings ReadDesktopSettings(SDL_Window*) {
  TDesktopSettings settings;
  settings.GdkScale = ParseScaleVariable(std::getenv("GDK_SCALE"));
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return settings;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return settings;
  const TXSettings xsettings = ReadXSettings(dpy);
  settings.WindowScaling = xsettings.WindowScalingFactor;
  if (const char* resources = XResourceManagerString(dpy)) settings.XftDpi = ParseXftDpi(resources);
  if (!settings.XftDpi) settings.XftDpi = xsettings.XftDpi;
  XCloseDisplay(dpy);
#endif
  return settings;
}

#if defined(SDL_VIDEO_DRIVER_X11)
TDesktopSettingsWatch::TDesktopSettingsWatch() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return;
  FDisplay = dpy;
  FResources = XInternAtom(dpy, "RESOURCE_MANAGER", False);
  FSettings = XInternAtom(dpy, "_XSETTINGS_SETTINGS", False);
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(dpy));
  FSelection = XInternAtom(dpy, selection.c_str(), False);
  // The root's properties tell of new resources; a settings manager that starts announces itself there.
  XSelectInput(dpy, DefaultRootWindow(dpy), PropertyChangeMask | StructureNotifyMask);
  WatchSettingsOwner();
  XFlush(dpy);
}

TDesktopSettingsWatch::~TDesktopSettingsWatch() {
  if (FDisplay) XCloseDisplay(static_cast<Display*>(FDisplay));
}

int TDesktopSettingsWatch::Fd() const { return FDisplay ? ConnectionNumber(static_cast<Display*>(FDisplay)) : -1; }

void TDesktopSettingsWatch::WatchSettingsOwner() {
  auto* dpy = static_cast<Display*>(FDisplay);
  FOwner = XGetSelectionOwner(dpy, FSelection);
  if (FOwner == None) return;
  XSync(dpy, False);
  int (*old)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
  XSelectInput(dpy, FOwner, PropertyChangeMask | StructureNotifyMask);
  XSync(dpy, False);
  XSetErrorHandler(old);
}

bool TDesktopSettingsWatch::Changed() {
  auto* dpy = static_cast<Display*>(FDisplay);
  if (!dpy) return false;
  bool changed = false;
  while (XPending(dpy) > 0) {
    XEvent e;
    XNextEvent(dpy, &e);
    if (e.type == PropertyNotify) {
      const Atom a = e.xproperty.atom;
      if (a == FResources || a == FSettings) changed = true;
    } else if (e.type == DestroyNotify && e.xdestroywindow.window == FOwner) {
      changed = true;
    } else if (e.type == ClientMessage) {
      // MANAGER: a settings manager took the selection.
      changed = true;
    }
  }
  if (changed) WatchSettingsOwner();
  return changed;
}
#else
TDesktopSettingsWatch::TDesktopSettingsWatch() = default;
TDesktopSettingsWatch::~TDesktopSettingsWatch() = default;
int TDesktopSettingsWatch::Fd() const { return -1; }
void TDesktopSettingsWatch::WatchSettingsOwner() {}
bool TDesktopSettingsWatch::Changed() { return false; }
#endif
