// The program: one window with twenty picture buttons.
#include <cstdio>
#include <exception>

#include "app/Program.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/Forms.h"

int main() {
  try {
    TApplication application(CreateSdlBackend());
    StartUp();
    Application->Run();
  } catch (const std::exception& e) {
    // Only what happens before there is anything to show an error in (no display) ends up here.
    std::fprintf(stderr, "picture-board: %s\n", e.what());
    return 1;
  }
  return 0;
}
