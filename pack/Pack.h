// One run of the tool: the inputs read, the twenty pictures made and the set swapped in, with its messages.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "pack/PackCommandLine.h"

struct TPackRun {
  TPackOptions Options;
  std::string Folder;     // where the set goes: Options.Into or the user's picture folder
  bool Terminal = false;  // progress and the closing line go to Out on a terminal (or with --verbose)
};

// Exit code: 0 when the set was swapped in, 1 when nothing was changed. Errors and warnings go to Err;
// every line written shows a name's control characters as escapes (Printable).
int RunPack(const TPackRun& Run, std::ostream& Out, std::ostream& Err);

// --reset: removes the set in Run.Folder (its pictures and this tool's folders, then the folder when that
// leaves it empty). Exit code 0 also when there was no set.
int RunReset(const TPackRun& Run, std::ostream& Out, std::ostream& Err);
