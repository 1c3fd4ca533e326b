// The tool's command line, `picture-board-pack [--into DIR] FILE|FOLDER...`, and where the set goes by default.
#pragma once

#include <optional>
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

// The folder the board looks in for the user's own pictures, from $XDG_DATA_HOME and $HOME (either may
// be null); none when neither gives an absolute path.
std::optional<std::string> UserPictureFolder(const char* XdgDataHome, const char* Home);

extern const char* const kPackUsage;
