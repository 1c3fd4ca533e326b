// The tool's command line, `picture-board-pack [OPTION]... FILE|FOLDER...` or `picture-board-pack --reset`.
#pragma once

#include <string>
#include <vector>

enum TPackAction { paRun, paReset, paHelp, paVersion, paUsageError };

struct TPackOptions {
  TPackAction Action = paRun;
  std::string Into;  // empty: the user's own picture folder
  bool Verbose = false;
  bool Recursive = false;  // folders inside the folders given are read too
  bool Strict = false;     // a picture that cannot be read stops the run, and nothing changes
  bool Words = false;      // each picture's word from its file name, shown under it (N.txt)
  std::string Say;         // a language: the words spoken by the speech synthesiser where no recording is
  std::vector<std::string> Inputs;
  std::string Error;  // for paUsageError
};

// Args without the program name. --help and --version end the reading where they stand.
TPackOptions ParsePackCommandLine(const std::vector<std::string>& Args);

extern const char* const kPackUsage;
