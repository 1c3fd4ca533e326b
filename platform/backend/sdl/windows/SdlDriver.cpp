// SDL's video on Windows: its own driver, sized in pixels (the program is aware of each monitor's density).
#include "platform/backend/sdl/SdlDriver.h"

#include <cstdlib>
#include <cstring>

#include "platform/system/Translate.h"

std::string VideoDriversToTry() {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* any = std::getenv("PICTURE_BOARD_ANY_VIDEO_DRIVER");
  if (asked && *asked && any && std::strcmp(any, "1") == 0) return asked;
  return "windows";
}

std::string NoDisplayMessage(const char* Reason) {
  std::string text = Tr("Cannot open a window");
  if (Reason && *Reason) {
    text += ": ";
    text += Reason;
  }
  return text;
}

void NameApplication(const std::string&) {}

bool DriverSizesInPoints(const char*) { return false; }

TVideoStartGuard::TVideoStartGuard() = default;
TVideoStartGuard::~TVideoStartGuard() = default;

// Windows' own message box takes UTF-8 through SDL as it is.
TMessageBoxGuard::TMessageBoxGuard() = default;
TMessageBoxGuard::~TMessageBoxGuard() = default;
