// The program's command line, in the usual GNU form, and the texts it prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/pictures/PictureFolder.h"

enum class TCommandAction : uint8_t { caRun, caHelp, caVersion, caError };

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 8.0;

struct TCommandLine {
  TCommandAction Action = TCommandAction::caRun;
  std::optional<std::string> Images;  // --images DIR; the last one given counts
  bool FullScreen = false;
  std::optional<double> Scale;  // --scale S: device pixels per logical pixel, from kMinScale to kMaxScale
  bool Lock = false;      // --lock: only Shift+Ctrl+Escape ends the board, F11 is off
  bool Raise = false;     // --raise: a pressed picture comes to the top
  bool Remember = false;  // --remember: the pictures' places are kept between runs
  bool Quiet = false;     // --quiet: the pictures' sounds are not played
  std::string Error;  // caError: what was wrong, one line without the program's name
};

// Args without the program's name. --help and --version end the reading where they stand, so an
// error before them wins and one after them is not seen. The program takes no operands: anything that
// is not an option, and everything after "--", is an error.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args);

extern const char* const kProgramName;
// The program's name to the desktop: its desktop entry's name, its window's class and app_id, its
// AppStream id.
extern const char* const kApplicationId;

// The synopsis and a pointer to --help, for standard error after a mistake.
std::string UsageText();
// The whole help: options, and the picture folders in the order they are tried, as Candidates gives them.
std::string HelpText(const std::vector<TPictureFolder>& Candidates);
std::string VersionText();
