// The tool's command line, `picture-board-pack [--into DIR] FILE|FOLDER...`.
#pragma once

#include <string>
#include <vector>

enum TPackAction { paRun, paHelp, paVersion, paUsageError };

struct TPackOptions {
  TPackAction Action = paRun;
  std::string Into;  // empty: the user's own picture folder
  bool Verbose = false;
  std::vector<std::string> Inputs;
  std::string Error;  // for paUsageError
};

// Args without the program name. --help and --version end the reading where they stand.
TPackOptions ParsePackCommandLine(const std::vector<std::string>& Args);

extern const char* const kPackUsage;
