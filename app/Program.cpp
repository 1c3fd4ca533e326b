#include "app/Program.h"

#include "app/MainIcon.h"
#include "app/Unit1.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/ui/dragdrop/DragSession.h"
#include "platform/ui/popups/HintWindow.h"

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
  Application->CreateForm(Form1);
  // After the pictures are placed: they keep their places, and the screen gives them more room.
  if (Options.FullScreen) Form1->SetFullScreen(true);
}
