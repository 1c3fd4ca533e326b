// SDL's video on Linux: X11 or Wayland, and the environment SDL reads there.
#include "platform/backend/sdl/SdlDriver.h"

#include <langinfo.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/system/SessionBus.h"
#include "platform/system/Translate.h"

namespace {

// The per-user bus of a login session listens where the runtime directory says.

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

// Tries the locale out on LC_CTYPE and puts the program's own back afterwards.
bool TryCtype(const char* Name, bool NeedUtf8) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  bool ok = std::setlocale(LC_CTYPE, Name) != nullptr;
  if (ok && NeedUtf8) ok = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  std::setlocale(LC_CTYPE, saved.c_str());
  return ok;
}

const char* FirstUtf8Locale() {
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (TryCtype(name, true)) return name;
  return nullptr;
}

}  // namespace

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

void NameApplication(const std::string& Id) {
  // SDL 2.26 reads the window's class and app_id from the environment as it makes a window.
  setenv("SDL_VIDEO_X11_WMCLASS", Id.c_str(), 1);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", Id.c_str(), 1);
}

// A desktop session on Linux ends its programs with SIGTERM, which the loop hears like any other.
void WatchSessionEnd(SDL_Window*) {}

bool DriverSizesInPoints(const char* Driver) { return !(Driver && std::strcmp(Driver, "x11") == 0); }

// With no session bus address in the environment, D-Bus starts looking for a bus by launching a helper
// program (tens of milliseconds, and a bus process of its own where the helper is installed), only for
// SDL to find no input method there. Where no session bus runs, SDL is told so while it starts; it
// does not ask again later.
TVideoStartGuard::TVideoStartGuard() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") || SessionBusSocketThere()) return;
  FSet = setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1) == 0;
}

TVideoStartGuard::~TVideoStartGuard() {
  if (FSet) unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// SDL's message box on X11 draws with the C library's multibyte functions in the locale the environment
// names; under the plain C locale a text with any letter beyond ASCII comes out blank. While the box is up,
// the environment names a UTF-8 locale instead (the box runs in a child process that reads it then).
TMessageBoxGuard::TMessageBoxGuard() {
  if (TryCtype("", true)) return;
  const char* name = FirstUtf8Locale();
  if (!name) return;
  if (const char* old = std::getenv("LC_ALL")) {
    FHadOld = true;
    FOld = old;
  }
  FChanged = setenv("LC_ALL", name, 1) == 0;
}

TMessageBoxGuard::~TMessageBoxGuard() {
  if (!FChanged) return;
  if (FHadOld)
    setenv("LC_ALL", FOld.c_str(), 1);
  else
    unsetenv("LC_ALL");
}
