// picture-board-pack: makes the picture board's set of twenty pictures from a parent's photos and drawings.
#include <unistd.h>

#include <iostream>

#include "app/pictures/PictureFolder.h"
#include "pack/Pack.h"
#include "pack/PackCommandLine.h"
#include "pack/PictureLoader.h"
#include "pack/SetWriter.h"
#include "pack/Utf8Names.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

#ifndef PB_VERSION
#define PB_VERSION "0"
#endif

int main(int argc, char** argv) {
  StartTranslations("picture-board-pack", LocaleDirFor(GetModuleFileName(), PB_LOCALEDIR));
  TPackOptions options = ParsePackCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.Action) {
    case paHelp:
      std::cout << Tr(kPackUsage);
      return 0;
    case paVersion:
      std::cout << "picture-board-pack " << PB_VERSION << "\n";
      return 0;
    case paUsageError:
      // The mistake stays in view: the usage lines and where to read more, not the whole help.
      std::cerr << "picture-board-pack: " << Printable(options.Error) << "\n"
                << Tr("Try 'picture-board-pack --help' for more information.") << "\n";
      return 2;
    case paRun:
    case paReset:
      break;
  }
  TPackRun run;
  run.Options = options;
  if (!options.Into.empty()) {
    run.Folder = options.Into;
  } else if (std::string folder = UserPictureFolder(); !folder.empty()) {
    run.Folder = folder;  // where the board looks for the user's own pictures
  } else {
    // A relative HOME or XDG_DATA_HOME would put the set wherever the tool happens to be started.
    std::cerr << "picture-board-pack: "
              << Tr("no place for the set: neither XDG_DATA_HOME nor HOME is an absolute folder; give the folder "
                    "with --into")
              << "\n";
    return 2;
  }
  run.Terminal = ::isatty(STDOUT_FILENO) == 1;
  // Ctrl+C, a closed terminal or the session's end: the half-made set goes and the old one stays.
  TSetWriter::EndOnTerminationSignals();
  if (options.Action == paReset) return RunReset(run, std::cout, std::cerr);
  if (!StartPictureLoader(argv[0])) {
    std::cerr << "picture-board-pack: " << Tr("the picture library libvips cannot start") << "\n";
    return 1;
  }
  int code = RunPack(run, std::cout, std::cerr);
  StopPictureLoader();
  return code;
}
