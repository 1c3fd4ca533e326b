// The program of the end-to-end test of popup menus, hints and message boxes: one hinted picture button
// with a context menu whose items colour the form or show a message, and say on standard output what ran.
#include <cstdio>
#include <exception>
#include <string>

#include "controls/VOLPDesignButton.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/dialogs/MessageDialog.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/popups/HintWindow.h"

namespace {

TFormDescription Description() {
  TFormDescription d;
  d.Caption = "Popup menu and hint test";
  d.Left = 0;
  d.Top = 0;
  d.ClientWidth = 400;
  d.ClientHeight = 300;
  d.Color = clWhite;
  return d;
}

class TMenuForm : public TForm {
 public:
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner, Description()) {
    auto* button = new TVOLPDesignButton(nullptr);
    button->SetParent(this);
    button->SetBounds(40, 40, 160, 100);
    button->SetCaption("Press me");
    button->SetHint("Press me|Or open its menu");
    button->SetShowHint(true);
    auto* menu = new TPopupMenu(this);
    AddItem(menu->Items(), "&Red", RGB(220, 0, 0));
    AddItem(menu->Items(), "&Green", RGB(0, 160, 0));
    AddItem(menu->Items(), "-", clNone);
    AddItem(menu->Items(), "&Disabled", clNone)->SetEnabled(false);
    TMenuItem* more = AddItem(menu->Items(), "&More", clNone);
    AddItem(more, "&Blue", RGB(0, 0, 220));
    auto* message = new TMenuItem(this);
    message->SetCaption("&Show a message");
    message->OnClick = [](TObject*) {
      ShowMessage("Hello from the menu");
      std::printf("ran &Show a message\n");
      std::fflush(stdout);
    };
    menu->Items()->Add(message);
    button->SetPopupMenu(menu);
  }

 private:
  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption, TColor Paint) {
    auto* item = new TMenuItem(this);
    item->SetCaption(Caption);
    if (Paint != clNone)
      item->OnClick = [this, Caption, Paint](TObject*) {
        std::printf("ran %s\n", Caption.c_str());
        std::fflush(stdout);
        SetColor(Paint);
        Invalidate();
      };
    Parent->Add(item);
    return item;
  }
};

}  // namespace

int main() {
  try {
    TApplication application(CreateSdlBackend());
    THintController::Install(application);
    TMessageBoxes::Install(application);
    application.SetTitle("Menu test");
    TMenuForm* form = nullptr;
    application.CreateForm(form);
    application.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
