// A small window for the end-to-end layout test: three picture buttons, one aligned to the bottom with
// its margins, one anchored to the bottom-right corner and one stretched between the left and right
// edges. The form is read from its description as text; each button has a border colour of its own,
// so a screenshot shows where each one is.
#include <cstdio>
#include <exception>

#include "controls/VOLPDesignButton.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/PublishedProperties.h"

namespace {

const char* const kDescription = R"(object LayoutForm: TLayoutForm
  Caption = 'Layout demo'
  ClientHeight = 300
  ClientWidth = 400
  object Stretch: TVOLPDesignButton
    Left = 10
    Top = 10
    Width = 380
    Height = 40
    ColorBorder = $000000FF
    OverColorBorder = $000000FF
    Gradient = False
    Anchors = [akLeft, akTop, akRight]
  end
  object Corner: TVOLPDesignButton
    Left = 310
    Top = 200
    Width = 80
    Height = 40
    ColorBorder = $0000FF00
    OverColorBorder = $0000FF00
    Gradient = False
    Anchors = [akRight, akBottom]
  end
  object Bar: TVOLPDesignButton
    AlignWithMargins = True
    Height = 40
    ColorBorder = $00FF0000
    OverColorBorder = $00FF0000
    Gradient = False
    Align = alBottom
  end
end
)";

class TLayoutForm : public TForm {
 public:
  explicit TLayoutForm(TComponent* AOwner) : TForm(AOwner, TFormDescription{}) {
    ReadComponentText(kDescription, *this);
  }
  static const TClassInfo& ClassInfo() {
    static const TClassInfo info = ClassInfoOf<TLayoutForm>("TLayoutForm", &FormClassInfo(), {}, false);
    return info;
  }
};

}  // namespace

int main() {
  try {
    TApplication application(CreateSdlBackend());
    RegisterClass(TVOLPDesignButton::ClassInfo());
    RegisterClass(TLayoutForm::ClassInfo());
    TLayoutForm* form = nullptr;
    Application->CreateForm(form);
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "layout-demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
