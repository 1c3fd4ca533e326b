// The board with a switch interface of its own, for the end-to-end test of switches: a virtual joystick
// of SDL's with four buttons, plugged in once the board is up. Each line on standard input, "down N" or
// "up N", presses or lets go its button N. Takes the board's options.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BoardProgram.h"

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
  return RunBoard(argc, argv, [] {
    // A first turn of the loop: the window is up, and the board watches switches (it scans).
    Application->ProcessMessages();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) throw std::runtime_error(SDL_GetError());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 0, 4, 0);
    SDL_Joystick* stick = index < 0 ? nullptr : SDL_JoystickOpen(index);
    if (stick == nullptr) throw std::runtime_error(SDL_GetError());
    std::fprintf(stderr, "joystick plugged in\n");
    std::thread(ReadButtons, stick).detach();
  });
}
