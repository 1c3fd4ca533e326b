#include "app/Unit1.h"

#include "app/pictures/PictureFolder.h"
#include "controls/VOLPDesignButton.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/Dialogs.h"
#include "platform/ui/streaming/PublishedProperties.h"

const char* const kApplicationTitle = "VOLP ET [www.volp-et.example]";

TForm1* Form1 = nullptr;

const TFormDescription& TForm1::Description() {
  static const TFormDescription description = [] {
    TFormDescription d;
    d.Left = 0;
    d.Top = 0;
    d.Caption = std::string(kApplicationTitle) + " for DARA";
    d.ClientHeight = 597;
    d.ClientWidth = 896;
    d.Color = clBtnFace;
    d.Font.Charset = DEFAULT_CHARSET;
    d.Font.Color = clWindowText;
    d.Font.Height = -11;
    d.Font.Name = "Tahoma";
    d.Font.Style = TFontStyles{};
    d.OldCreateOrder = false;
    d.OnCreate = FormMethod(&TForm1::FormCreate);
    d.PixelsPerInch = 96;
    d.TextHeight = 13;
    return d;
  }();
  return description;
}

const TClassInfo& TForm1::ClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i = ClassInfoOf<TForm1>("TForm1", &FormClassInfo(), {}, false);
    i.Methods.push_back({"FormCreate", FormMethod(&TForm1::FormCreate)});
    return i;
  }();
  return info;
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner, Description()) { SetName("Form1"); }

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
