// The board as its program starts it, for a test program that plays a device of its own: Up runs once
// the board is made, before its loop; an exception ends the program with exit code 1.
#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/dialogs/MessageDialog.h"

inline int RunBoard(int argc, char** argv, const std::function<void()>& Up) {
  const TCommandLine commandLine = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.Action != TCommandAction::caRun) return 2;
  try {
    TApplication application(CreateSdlBackend(kApplicationId));
    TMessageBoxes::Install(application);
    StartUp(commandLine);
    Up();
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
