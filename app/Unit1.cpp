#include "app/Unit1.h"

#include "app/FormText.h"
#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/streaming/PublishedProperties.h"

const char* const kApplicationTitle = "VOLP ET [www.volp-et.example]";

TForm1* Form1 = nullptr;

const TClassInfo& TForm1::ClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i = ClassInfoOf<TForm1>("TForm1", &FormClassInfo(), {}, false);
    i.Methods.push_back({"FormCreate", FormMethod(&TForm1::FormCreate)});
    return i;
  }();
  return info;
}

// The form is what its description says, read while it is made, as every form of the program is.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { ReadComponentText(kUnit1Form, *this, ClassInfo()); }

void TForm1::FormCreate(TObject*) {
  const std::string folder =
      PictureFolder.empty() ? ExtractFilePath(Application->ExeName()) + "images" : PictureFolder;
  for (int n = 1; n <= 20; ++n) {
    auto* button = new TVOLPDesignButton(nullptr);
    button->SetParent(this);
    button->SetTop(20 * n);
    button->SetLeft(20 * n);
    const std::string path = PicturePath(folder, IntToStr(n) + ".bmp");
    if (!FileExists(path)) {
      ShowMessage("Липсва картина: " + path);
      return;
    }
    button->Glyph()->LoadFromFile(path);
    button->SetWidth(236);
    button->SetHeight(196);
  }
}
