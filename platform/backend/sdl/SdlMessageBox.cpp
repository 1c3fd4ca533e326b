#include "platform/backend/sdl/SdlMessageBox.h"

#include <SDL.h>
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// SDL's message box on X11 draws with the C library's multibyte functions in the locale the environment
// names; under the plain C locale a text with any letter beyond ASCII comes out blank. While the box is up,
// the environment names a UTF-8 locale instead (the box runs in a child process that reads it then).
class TUtf8LocaleForBox {
 public:
  TUtf8LocaleForBox() {
    if (EnvironmentIsUtf8()) return;
    const char* name = FirstUtf8Locale();
    if (!name) return;
    if (const char* old = std::getenv("LC_ALL")) {
      FHadOld = true;
      FOld = old;
    }
    FChanged = setenv("LC_ALL", name, 1) == 0;
  }
  ~TUtf8LocaleForBox() {
    if (!FChanged) return;
    if (FHadOld) {
      setenv("LC_ALL", FOld.c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  TUtf8LocaleForBox(const TUtf8LocaleForBox&) = delete;
  TUtf8LocaleForBox& operator=(const TUtf8LocaleForBox&) = delete;

 private:
  // Tries the locale out on LC_CTYPE and puts the program's own back afterwards.
  static bool TryCtype(const char* name, bool needUtf8) {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = current ? current : "C";
    bool ok = std::setlocale(LC_CTYPE, name) != nullptr;
    if (ok && needUtf8) ok = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::setlocale(LC_CTYPE, saved.c_str());
    return ok;
  }
  static bool EnvironmentIsUtf8() { return TryCtype("", true); }
  static const char* FirstUtf8Locale() {
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (TryCtype(name, true)) return name;
    }
    return nullptr;
  }

  bool FChanged = false;
  bool FHadOld = false;
  std::string FOld;
};

}  // namespace

void ShowSdlMessageBox(SDL_Window* Parent, const std::string& Title, const std::string& Text, bool IsError) {
  // Return and Escape both close it, the way a one-button box closes everywhere else.
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box{
      static_cast<Uint32>(IsError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION),
      Parent,
      Title.c_str(),
      Text.c_str(),
      1,
      &ok,
      nullptr};
  int pressed = -1;
  const TUtf8LocaleForBox utf8;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // Without a display the user can still read it where the program was started from.
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
  }
}
