#include "app/Program.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "app/MainIcon.h"
#include "app/Unit1.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/ui/dragdrop/DragSession.h"
#include "platform/ui/menus/MenuClasses.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/popups/HintWindow.h"

TStartOptions StartOptionsOf(const TCommandLine& CommandLine) {
  TStartOptions options;
  options.Images = CommandLine.Images;
  options.FullScreen = CommandLine.FullScreen;
  options.Scale = CommandLine.Scale;
  options.Lock = CommandLine.Lock;
  options.Raise = CommandLine.Raise;
  options.Remember = CommandLine.Remember;
  options.Quiet = CommandLine.Quiet;
  return options;
}

bool HoldsFirstPicture(const std::string& Folder) {
  return IsFolder(Folder) && FileExists(PicturePath(Folder, "1.bmp"));
}

namespace {

std::optional<double> gScaleAsked;
TRect gWindowed;  // the board's window before it filled the screen

// Full screen makes the board as big as the screen allows, unless a scale was asked for; the form's
// logical client area then grows on the longer side. Back in its window it is as it was.
void SwitchFullScreen(bool On) {
  if (!Form1 || On == Form1->FullScreen()) return;
  if (On) {
    gWindowed = Form1->BoundsRect();
    if (!gScaleAsked) {
      const TRect screen = Application->Backend().ScreenBounds();
      if (Form1->Width() > 0 && Form1->Height() > 0 && !screen.IsEmpty())
        Application->SetScale(TDeviceScale(std::min(static_cast<double>(screen.Width()) / Form1->Width(),
                                                    static_cast<double>(screen.Height()) / Form1->Height())));
      Application->SetFollowsDesktopScale(false);
    }
    // After the pictures are placed: they keep their places, and the screen gives them more room.
    Form1->SetFullScreen(true);
    return;
  }
  Form1->SetFullScreen(false);
  Form1->SetBounds(gWindowed.Left, gWindowed.Top, gWindowed.Width(), gWindowed.Height());
  if (!gScaleAsked) {
    Application->SetScale(Application->FittingScale(Application->DesktopScale()));
    Application->SetFollowsDesktopScale(true);
  }
}

}  // namespace

void StartUp(const TStartOptions& Options) {
  RegisterMenuClasses();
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
      ChoosePictureFolder(PictureFolderQuery(Application->ExeName(), Options.Images), HoldsFirstPicture).Path;
  TForm1::Behaviour = {Options.Lock, Options.Raise, Options.Remember, Options.Quiet};
  TForm1::SwitchFullScreen = SwitchFullScreen;
  gScaleAsked = Options.Scale;
  Application->SetScale(TDeviceScale(Options.Scale.value_or(Application->DesktopScale())));
  Application->SetFollowsDesktopScale(!Options.Scale && !Options.FullScreen);
  Application->CreateForm(Form1);
  // Its size is known only now; a desktop scale too large for the screen would cut the pictures off.
  if (Application->FollowsDesktopScale()) Application->SetScale(Application->FittingScale(Application->DesktopScale()));
  if (Options.FullScreen) SwitchFullScreen(true);
}
