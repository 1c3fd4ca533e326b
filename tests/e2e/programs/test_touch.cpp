// The board with a touch screen of its own, for the end-to-end test of fingers: each line on standard
// input, "down|move|up FINGER X Y" with X and Y from 0 to 1 across the window, becomes the event SDL queues
// for a finger on a touch screen. Takes the board's options.
#include <SDL.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BoardProgram.h"

namespace {

void ReadFingers() {
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string kind;
    long long finger = 0;
    float x = 0, y = 0;
    if (!(in >> kind >> finger >> x >> y)) continue;
    SDL_Event e{};
    e.type = kind == "down" ? SDL_FINGERDOWN : kind == "up" ? SDL_FINGERUP : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    // As many touch screens report it: no window named, the focused one meant.
    e.tfinger.windowID = 0;
    SDL_PushEvent(&e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return RunBoard(argc, argv, [] { std::thread(ReadFingers).detach(); });
}
