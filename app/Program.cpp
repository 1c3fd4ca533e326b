#include "app/Program.h"

#include "app/MainIcon.h"
#include "app/Unit1.h"

void StartUp() {
  Application->SetIcon(MainIconImages);  // the program's icon resource, "MAINICON"
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->SetTitle(kApplicationTitle);
  Application->CreateForm(Form1);
}
