// The program: one window with twenty picture buttons.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/Program.h"
#include "app/Settings.h"
#include "app/pictures/PictureFolder.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"
#include "platform/ui/accessibility/Accessibility.h"
#include "platform/ui/core/Application.h"
#include "platform/ui/dialogs/MessageDialog.h"

namespace {

// Mistakes on the command line end the program before any window, with exit code 2.
int CommandLineError(const std::string& Error) {
  std::fprintf(stderr, "%s: %s\n%s", kProgramName, Error.c_str(), UsageText().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  UseStartingConsole();
  StartTranslations("picture-board", LocaleDirFor(GetModuleFileName(), PB_LOCALEDIR));
  // What the parent keeps in the settings file, under what the command line says. A bad line is named
  // and left out, and the board starts as far as the rest allows.
  std::vector<std::string> mistakes;
  const TBoardOptions settings = LoadSettings(SettingsPath(), mistakes);
  for (const std::string& m : MistakesToShow(mistakes)) std::fprintf(stderr, "%s: %s\n", kProgramName, m.c_str());
  const TCommandLine commandLine = ParseCommandLine(ProgramArguments(argc, argv), settings);
  switch (commandLine.Action) {
    case TCommandAction::caError: return CommandLineError(commandLine.Error);
    case TCommandAction::caHelp:
      std::fputs(HelpText(PictureFolderCandidates(PictureFolderQuery(GetModuleFileName(), std::nullopt))).c_str(),
                 stdout);
      return 0;
    case TCommandAction::caVersion: std::fputs(VersionText().c_str(), stdout); return 0;
    case TCommandAction::caRun: break;
  }
  if (commandLine.Images && !IsFolder(*commandLine.Images)) {
    return CommandLineError(Fill(Tr("no picture folder '{}'"), {*commandLine.Images}));
  }
  try {
    TApplication application(CreateSdlBackend(kApplicationId));
    // The program's boxes are its own windows, the same on every desktop.
    TMessageBoxes::Install(application);
    // A screen reader finds the board where the desktop says one is wanted.
#ifdef PB_MODULEDIR
    TAccessibility::Install(application, {ExtractFilePath(GetModuleFileName()), PB_MODULEDIR});
#else
    TAccessibility::Install(application, {});
#endif
    StartUp(commandLine);
    Application->Run();
  } catch (const std::exception& e) {
    // Only what happens before there is anything to show an error in (no display) ends up here.
    std::fprintf(stderr, "%s: %s\n", kProgramName, e.what());
    return 1;
  }
  return 0;
}
