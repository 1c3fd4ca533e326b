// The board with a switch interface of its own, for the end-to-end test of switches: a virtual joystick
// of SDL's with four buttons, plugged in once the board is up. Each line on standard input, "down N" or
// "up N", presses or lets go its button N. Takes the board's options.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/dialogs/MessageDialog.h"

namespace {

void ReadButtons(SDL_Joystick* Stick) {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    int button = 0;
    if (!(in >> kind >> button)) continue;
    SDL_JoystickSetVirtualButton(Stick, button, kind == "down" ? SDL_PRESSED : SDL_RELEASED);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.Action != TCommandAction::caRun) return 2;
  try {
    TApplication application(CreateSdlBackend(kApplicationId));
    TMessageBoxes::Install(application);
    StartUp(commandLine);
    // The board watches switches once its scanning starts, after the first frame.
    application.ProcessMessages();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) throw std::runtime_error(SDL_GetError());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 4, 0);
    SDL_Joystick* stick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (stick == nullptr) throw std::runtime_error(SDL_GetError());
    std::fprintf(stderr, "joystick plugged in\n");
    std::thread(ReadButtons, stick).detach();
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
