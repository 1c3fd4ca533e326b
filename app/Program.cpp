#include "app/Program.h"

#include <algorithm>

#include "app/MainIcon.h"
#include "app/Unit1.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/ui/dragdrop/DragSession.h"
#include "platform/ui/menus/MenuClasses.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/popups/HintWindow.h"

bool HoldsFirstPicture(const std::string& Folder) {
  return IsFolder(Folder) && FileExists(PicturePath(Folder, "1.bmp"));
}

void StartUp(const TBoardOptions& Options) {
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
  const std::string folder =
      ChoosePictureFolder(PictureFolderQuery(Application->ExeName(), Options.Images), HoldsFirstPicture).Path;
  Application->SetScale(TDeviceScale(Options.Scale.value_or(Application->DesktopScale())));
  Application->SetFollowsDesktopScale(!Options.Scale && !Options.FullScreen);
  Application->CreateForm(Form1, Options, folder);
  // Its size is known only now; a desktop scale too large for the screen would cut the pictures off.
  if (Application->FollowsDesktopScale()) Application->SetScale(Application->FittingScale(Application->DesktopScale()));
  if (Options.FullScreen) Form1->SwitchFullScreen(true);
}
