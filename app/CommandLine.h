// The program's command line, in the usual GNU form, and the texts it prints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/BoardOptions.h"
#include "app/pictures/PictureFolder.h"

enum class TCommandAction : uint8_t { caRun, caHelp, caVersion, caError };

inline constexpr double kMinScale = 1.0;
inline constexpr double kMaxScale = 8.0;

// The options, with what the program is to do and, for a mistake, what was wrong (one line without the
// program's name). A scale is from kMinScale to kMaxScale.
struct TCommandLine : TBoardOptions {
  TCommandAction Action = TCommandAction::caRun;
  std::string Error;
};

// Args without the program's name. --help and --version end the reading where they stand, so an
// error before them wins and one after them is not seen. The program takes no operands: anything that
// is not an option, and everything after "--", is an error.
// Base holds what the settings file said; the command line wins over it.
TCommandLine ParseCommandLine(const std::vector<std::string>& Args, const TBoardOptions& Base = {});

extern const char* const kProgramName;
// The program's name to the desktop: its desktop entry's name, its window's class and app_id, its
// AppStream id.
extern const char* const kApplicationId;

// The synopsis and a pointer to --help, for standard error after a mistake.
std::string UsageText();
// The whole help: options, and the picture folders in the order they are tried, as Candidates gives them.
std::string HelpText(const std::vector<TPictureFolder>& Candidates);
std::string VersionText();
