#include "app/Unit1.h"

#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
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

void TForm1::LoadDoubleSize(TBitmap& Picture, int N) {
  if (Application->Scale().Factor() < 1.5 || Picture.Empty() || Picture.DoubleSize() || FNoDouble.test(N)) return;
  const std::string path = PicturePath(FFolder + "/2x", IntToStr(N) + ".bmp");
  if (!FileExists(path)) {
    FNoDouble.set(N);
    return;
  }
  try {
    auto twice = std::make_unique<TBitmap>();
    twice->LoadFromFile(path);
    Picture.SetDoubleSize(std::move(twice));
  } catch (const Exception& e) {
    FNoDouble.set(N);
    std::fprintf(stderr, "%s: %s; picture %d is drawn from its usual size\n", kProgramName, e.Message().c_str(), N);
  }
}

void TForm1::ScaleChanged() {
  TForm::ScaleChanged();
  // Each button's Tag holds its picture's number, whatever the order the pictures lie in.
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* button = dynamic_cast<TVOLPDesignButton*>(Controls(i)); button && button->Tag() >= 1 && button->Tag() <= 20)
      LoadDoubleSize(*button->Glyph(), static_cast<int>(button->Tag()));
}

void TForm1::FormCreate(TObject*) {
  FFolder = PictureFolder.empty() ? ExtractFilePath(Application->ExeName()) + "images" : PictureFolder;
  const std::string& folder = FFolder;
  for (int n = 1; n <= 20; ++n) {
    auto* button = new TVOLPDesignButton(nullptr);
    button->SetParent(this);
    button->SetTop(20 * n);
    button->SetLeft(20 * n);
    button->SetTag(n);
    const std::string path = PicturePath(folder, IntToStr(n) + ".bmp");
    if (!FileExists(path)) {
      ShowMessage("Липсва картина: " + path);
      return;
    }
    button->Glyph()->LoadFromFile(path);
    LoadDoubleSize(*button->Glyph(), n);
    button->SetWidth(236);
    button->SetHeight(196);
  }
}
