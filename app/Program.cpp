#include "app/Program.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/MainIcon.h"
#include "app/Unit1.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/ui/dragdrop/DragSession.h"
#include "platform/ui/popups/HintWindow.h"

TStartOptions StartOptionsOf(const TCommandLine& CommandLine) {
  TStartOptions options;
  options.Images = CommandLine.Images;
  options.FullScreen = CommandLine.FullScreen;
  options.Scale = CommandLine.Scale;
  return options;
}

void StartUp(const TStartOptions& Options) {
  RegisterClass(TVOLPDesignButton::ClassInfo());
  RegisterClass(TForm1::ClassInfo());
  // The board drags its pictures itself; the platform's drag-and-drop and hints are there for any
  // control that asks for them.
  TDragSession::Install(*Application);
  THintController::Install(*Application);
  Application->SetIcon(MainIconImages);  // the program's icon resource, "MAINICON"
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(kApplicationTitle);
  TForm1::PictureFolder =
      ChoosePictureFolder(PictureFolderQuery(Application->ExeName(), Options.Images), IsFolder).Path;
  Application->SetScale(TDeviceScale(Options.Scale.value_or(Application->DesktopScale())));
  Application->SetFollowsDesktopScale(!Options.Scale && !Options.FullScreen);
  Application->CreateForm(Form1);
  if (!Options.FullScreen) return;
  // Full screen makes the board as big as the screen allows, unless a scale was asked for; the form's
  // logical client area then grows on the longer side.
  if (!Options.Scale) {
    const TRect screen = Application->Backend().ScreenBounds();
    if (Form1->Width() > 0 && Form1->Height() > 0 && !screen.IsEmpty())
      Application->SetScale(TDeviceScale(std::min(static_cast<double>(screen.Width()) / Form1->Width(),
                                                  static_cast<double>(screen.Height()) / Form1->Height())));
  }
  // After the pictures are placed: they keep their places, and the screen gives them more room.
  Form1->SetFullScreen(true);
}
