// Form descriptions as text: what is written (defaults left out), that reading gives back what was
// written, and the errors that name the line.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "controls/VOLPDesignButton.h"
#include "platform/ui/core/ActnList.h"
#include "platform/ui/menus/MenuClasses.h"
#include "platform/ui/menus/Menus.h"
#include "platform/ui/streaming/PublishedProperties.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace {

// A form class with a method that events may name.
class TDescForm : public TTestForm {
 public:
  // The name and size chosen here show up in the written text: the form heads its description as
  // "object DescForm: TDescForm", with ClientWidth = 300 and ClientHeight = 200.
  explicit TDescForm(TComponent* AOwner) : TTestForm(AOwner, 300, 200) { SetName("DescForm"); }
  void ButtonClick(TObject*) { ++Clicks; }
  int Clicks = 0;

  // Built once, on the first call, and kept for the run. The lambda exists so that the method
  // entry can be added before the info becomes const. The name given there is the one a line such
  // as "OnClick = ButtonClick" is looked up by.
  static const TClassInfo& ClassInfo() {
    static const TClassInfo info = [] {
      TClassInfo i = ClassInfoOf<TDescForm>("TDescForm", &FormClassInfo(), {}, false);
      i.Methods.push_back({"ButtonClick", FormMethod(&TDescForm::ButtonClick)});
      return i;
    }();
    return info;
  }
};

// Notes when the loaded notification comes and what it finds.
class TLoadProbe : public TVOLPDesignButton {
 public:
  using TVOLPDesignButton::TVOLPDesignButton;
  // The state is noted before the inherited call, so the values are those found on arrival and not
  // those left by the base class's own handling.
  void Loaded() override {
    ++LoadedCalls;
    WasLoading = ComponentState().Contains(csLoading);
    SpacingWhenLoaded = Spacing();
    TVOLPDesignButton::Loaded();
  }
  int LoadedCalls = 0;
  bool WasLoading = false;
  int SpacingWhenLoaded = 0;

  static const TClassInfo& ClassInfo() {
    static const TClassInfo info = ClassInfoOf<TLoadProbe>("TLoadProbe", &TVOLPDesignButton::ClassInfo(), {});
    return info;
  }
};

// The reader creates objects from the class names in the text, so each class that a description
// mentions has to be registered before a test reads. SetUp runs again for each test, which means
// the same classes are registered repeatedly within one run.
struct FormDescription : ::testing::Test {
  void SetUp() override {
    RegisterMenuClasses();
    RegisterClass(TVOLPDesignButton::ClassInfo());
    RegisterClass(TDescForm::ClassInfo());
    RegisterClass(TLoadProbe::ClassInfo());
  }

  // The form is both owner and parent: ownership makes the button part of the form's description,
  // the parent decides where it is nested. The returned pointer is borrowed and must not be
  // deleted by the test.
  TVOLPDesignButton* AddButton(TDescForm& Form, const std::string& Name) {
    auto* b = new TVOLPDesignButton(&Form);
    b->SetName(Name);
    b->SetParent(&Form);
    return b;
  }

  // The property names written inside the object named Name, in order.
  static std::vector<std::string> NamesIn(const std::string& Text, const std::string& Name) {
    std::istringstream in(Text);
    std::string line;
    std::vector<std::string> names;
    // -1 means the named object has not been reached, 0 means directly inside it, and a higher
    // number counts the child objects open around the line. For "DescForm" with one button, depth
    // goes 0, 1 at the button, 0 at the button's "end", and the form's own "end" stops the scan.
    int depth = -1;
    while (std::getline(in, line)) {
      // The text must have no blank lines: for one, the search gives npos and substr throws.
      const size_t at = line.find_first_not_of(' ');
      const std::string t = line.substr(at);
      if (t.rfind("object ", 0) == 0) {
        if (depth >= 0) ++depth;
        // The colon is part of the match, so looking for "Line1" does not stop at an object called
        // "Line12".
        if (t.rfind("object " + Name + ":", 0) == 0) depth = 0;
      } else if (t == "end") {
        // Stopping at the object's own "end" keeps properties of later objects out of the list.
        if (depth == 0) break;
        if (depth > 0) --depth;
      } else if (depth == 0 && t.find(" = ") != std::string::npos) {
        // The cut is at the first " = ", so a value that contains the same characters does not
        // disturb the name.
        names.push_back(t.substr(0, t.find(" = ")));
      }
    }
    return names;
  }

  // As a fixture member, the application is made before the test body runs and destroyed after it,
  // so it outlives the forms declared locally in the tests.
  THeadlessApp App;
};

TEST_F(FormDescription, PropertiesHoldingTheirDefaultsAreLeftOut) {
  TDescForm form(nullptr);
  AddButton(form, "Picture1")->SetBounds(8, 16, 75, 25);
  const std::string text = WriteComponentText(form);

  // The comparison below is of whole vectors, so this list fixes the order of writing as well as
  // the set of names. A property added to the button, or moved, has to be added or moved here too.
  std::vector<std::string> expected = {"Left", "Top", "Width", "Height"};
  const char* colours[] = {"ColorFace",         "ColorGrad",         "ColorDark",          "ColorLight",
                           "ColorBorder",       "ColorText",         "OverColorFace",      "OverColorGrad",
                           "OverColorDark",     "OverColorLight",    "OverColorBorder",    "OverColorText",
                           "DownColorFace",     "DownColorGrad",     "DownColorDark",      "DownColorLight",
                           "DownColorBorder",   "DownColorText",     "DisabledColorFace",  "DisabledColorGrad",
                           "DisabledColorDark", "DisabledColorLight", "DisabledColorBorder", "DisabledColorText",
                           "ColorFocusRect"};
  expected.insert(expected.end(), std::begin(colours), std::end(colours));
  // The button's own properties without a declared default are always written; TabOrder has none
  // that a control in a parent could hold.
  for (const char* p : {"ColorScheme", "Ctl3D", "Layout", "Glyph.Data", "Spacing", "TransparentGlyph", "Gradient",
                        "HotTrack", "TabOrder"})
    expected.emplace_back(p);
  EXPECT_EQ(NamesIn(text, "Picture1"), expected) << text;
  // The leading spaces and the line break make these searches match whole lines. Without the
  // spaces, "ColorGrad = " would also be found inside "OverColorGrad = ".
  EXPECT_NE(text.find("    ColorScheme = csNeoDesert\n"), std::string::npos);
  EXPECT_NE(text.find("    OverColorGrad = clWhite\n"), std::string::npos);
  EXPECT_NE(text.find("    Glyph.Data = {}\n"), std::string::npos);

  // The button's lines sit one level deeper and are not counted here. The form gives its size as
  // ClientHeight and ClientWidth, so Width and Height are absent, and PopupMenu is missing because
  // none is set.
  const std::vector<std::string> formProps = {"Left",        "Top",        "Caption",    "ClientHeight",
                                              "ClientWidth", "Color",      "Font.Charset", "Font.Color",
                                              "Font.Height", "Font.Name",  "Font.Style", "OldCreateOrder",
                                              "PixelsPerInch", "TextHeight"};
  EXPECT_EQ(NamesIn(text, "DescForm"), formProps) << text;
}

TEST_F(FormDescription, ANewButtonReadsBackWithTheColoursOfItsConstruction) {
  TDescForm form(nullptr);
  AddButton(form, "Picture1");
  const std::string text = WriteComponentText(form);
  TDescForm copy(nullptr);
  ReadComponentText(text, copy);
  // Fatal, because the next line takes component 0.
  ASSERT_EQ(copy.ComponentCount(), 1);
  auto* b = dynamic_cast<TVOLPDesignButton*>(copy.Components(0));
  ASSERT_NE(b, nullptr);
  // Written after the colours, the scheme does not apply its own over the ones read.
  EXPECT_EQ(b->ColorScheme(), csNeoDesert);
  // The text holds this colour by name, as clWhite, so the check covers turning the name back into
  // its number.
  EXPECT_EQ(b->OverColorGrad(), 0xFFFFFF);
  EXPECT_EQ(b->ColorGrad(), 0x37BEFF);
  EXPECT_EQ(b->Parent(), &copy);
  EXPECT_EQ(b->Name(), "Picture1");
  // Writing the copy again compares all that the writer covers in one step, including properties
  // not checked one by one above.
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(FormDescription, EveryPublishedPropertyRoundTrips) {
  TDescForm form(nullptr);
  // The order of creation matters: action, menu, Other, Picture1 become components 0 to 3, and the
  // copy is examined by those same indexes further down.
  auto* action = new TBasicAction(&form);
  action->SetName("Action1");
  auto* menu = new TPopupMenu(&form);
  menu->SetName("PopupMenu1");
  menu->SetAutoPopup(false);
  form.SetPopupMenu(menu);
  form.SetDockSite(true);
  TVOLPDesignButton* other = AddButton(form, "Other");
  TVOLPDesignButton* b = AddButton(form, "Picture1");
  // From here on, each value must differ from what the property holds by default. A property left
  // at its default is not written, and the loop over the published properties would then report
  // it.
  b->SetTag(99);
  b->SetBounds(30, 40, 120, 90);
  b->SetCursor(crHandPoint);
  b->SetHint("Short|Long");
  b->SetHelpKeyword("painting");
  b->SetHelpContext(7);
  b->SetHelpType(htKeyword);
  // Four different numbers, so that two sides exchanged on the way out or in would show.
  b->Margins()->SetBounds(1, 2, 5, 4);
  b->SetAlignWithMargins(true);
  b->SetColorFace(0x123456);
  b->SetDisabledColorText(clBtnFace);
  b->SetCtl3D(false);
  b->SetLayout(blGlyphTop);
  TBitmap picture;
  picture.SetSize(3, 2);
  // The two coloured pixels are in opposite corners of the 3 by 2 picture and differ in colour, so
  // a picture flipped or turned by the round trip would not compare equal.
  picture.Canvas()->SetPixel(0, 0, 0x0000FF);
  picture.Canvas()->SetPixel(2, 1, 0xABCDEF);
  b->SetGlyph(&picture);
  b->SetSpacing(-10);
  b->SetTransparentGlyph(false);
  b->SetGradient(false);
  b->SetHotTrack(false);
  b->SetAction(action);
  // The text can carry just the method's name, not the form it was bound to. The click at the end
  // of the test shows which form the handler is bound to after reading.
  b->OnClick = TFormMethodThunk{&form, FormMethod(&TDescForm::ButtonClick)};
  b->OnEnter = TFormMethodThunk{&form, FormMethod(&TDescForm::ButtonClick)};
  b->OnExit = TFormMethodThunk{&form, FormMethod(&TDescForm::ButtonClick)};
  b->Constraints()->SetMinWidth(50);
  b->Constraints()->SetMaxWidth(500);
  b->Constraints()->SetMinHeight(60);
  b->Constraints()->SetMaxHeight(600);
  b->SetAlign(alTop);
  b->SetAnchors({akRight});
  b->SetBiDiMode(bdRightToLeftNoAlign);
  b->SetCancel(true);
  // Letters outside ASCII, quote characters and a tab are the parts of a string that quoting can
  // get wrong; the quote is also the character that delimits the value.
  b->SetCaption("Липсва 'x'\t!");
  b->SetDefault(true);
  b->SetDragCursor(crNoDrop);
  b->SetDragKind(dkDock);
  b->SetDragMode(dmAutomatic);
  b->SetEnabled(false);
  // Changing the font directly ends its following of the parent's font, which is checked on the
  // copy through ParentFont.
  b->Font()->SetName("DejaVu Sans");
  b->Font()->SetStyle({fsBold, fsItalic});
  b->Font()->SetColor(0x00FF00);
  b->SetModalResult(mrCancel);
  b->SetPopupMenu(menu);
  b->SetShowHint(true);
  // Other is created first, in the original and again in the copy, so position 0 cannot come from
  // creation order: the reader has to apply the written TabOrder.
  b->SetTabOrder(0);  // before Other
  b->SetTabStop(false);
  b->SetVisible(false);
  other->SetParentBiDiMode(false);

  const std::string text = WriteComponentText(form);
  // Taking the list from the class info means that a newly published property fails here until
  // this test gives it a value. The search covers the whole text, so a line written for Other
  // counts as well.
  for (const TPropertyInfo& p : TVOLPDesignButton::ClassInfo().Properties)
    EXPECT_NE(text.find("    " + p.Name + " = "), std::string::npos) << p.Name << " was not written";

  TDescForm copy(nullptr);
  ReadComponentText(text, copy);
  EXPECT_EQ(WriteComponentText(copy), text);

  // Index 3 is Picture1, after the action, the menu and Other.
  auto* read = dynamic_cast<TVOLPDesignButton*>(copy.Components(3));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Caption(), "Липсва 'x'\t!");
  EXPECT_EQ(read->Action(), copy.Components(0));
  auto* readMenu = dynamic_cast<TPopupMenu*>(copy.Components(1));
  ASSERT_NE(readMenu, nullptr);
  EXPECT_FALSE(readMenu->AutoPopup());
  EXPECT_EQ(read->PopupMenu(), readMenu);
  EXPECT_EQ(copy.PopupMenu(), readMenu);
  EXPECT_TRUE(copy.DockSite());
  EXPECT_EQ(read->DragCursor(), crNoDrop);
  EXPECT_EQ(read->DragKind(), dkDock);
  EXPECT_EQ(read->DragMode(), dmAutomatic);
  EXPECT_EQ(read->TabOrder(), 0);
  EXPECT_EQ(read->BiDiMode(), bdRightToLeftNoAlign);
  EXPECT_FALSE(read->ParentFont());
  // Width and height must match before the pixels are compared, because the count of pixels to
  // read from the copy is computed from the original picture.
  ASSERT_EQ(read->Glyph()->Width(), 3);
  ASSERT_EQ(read->Glyph()->Height(), picture.Height());
  // 3 * 2 gives 6 pixels of one 32-bit value each, compared as one continuous run.
  const size_t n = static_cast<size_t>(picture.Width()) * static_cast<size_t>(picture.Height());
  EXPECT_EQ(std::vector<uint32_t>(read->Glyph()->Bits(), read->Glyph()->Bits() + n),
            std::vector<uint32_t>(picture.Bits(), picture.Bits() + n));
  // Calling the copy's handler must count on the copy and leave the original form at 0; a handler
  // still bound to the form it was written from would do the reverse.
  read->OnClick(read);
  EXPECT_EQ(copy.Clicks, 1);
  EXPECT_EQ(form.Clicks, 0);
}

TEST_F(FormDescription, ReadingSetsPropertiesInTheWrittenOrderThenRunsLoaded) {
  // The same property is given twice in one object, so the value that remains tells which line was
  // applied last.
  const auto text = [](const char* First, const char* Second) {
    return std::string("object DescForm: TDescForm\n  object Probe: TLoadProbe\n    Spacing = ") + First +
           "\n    Spacing = " + Second + "\n  end\nend\n";
  };
  // Both orders are needed. With 1 then 7 alone, a reader that kept the larger value would pass;
  // with 7 then 1 alone, one that kept the smaller would.
  for (const auto& [first, second] : {std::pair{"1", "7"}, std::pair{"7", "1"}}) {
    TDescForm form(nullptr);
    ReadComponentText(text(first, second), form);
    ASSERT_EQ(form.ComponentCount(), 1);
    auto* probe = dynamic_cast<TLoadProbe*>(form.Components(0));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Spacing(), std::stoi(second));
    EXPECT_EQ(probe->LoadedCalls, 1);
    EXPECT_TRUE(probe->WasLoading);
    // Seeing the second value inside Loaded proves that the notification came after both property
    // lines had been applied, not between them.
    EXPECT_EQ(probe->SpacingWhenLoaded, std::stoi(second));
    EXPECT_FALSE(probe->ComponentState().Contains(csLoading));
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
  }
}

TEST_F(FormDescription, BadDescriptionsGiveAClearErrorNamingTheLine) {
  // Says holds fragments that must each occur in the message, so the wording around them may
  // change without breaking the test.
  struct Case {
    const char* Text;
    std::vector<std::string> Says;
  };
  const Case cases[] = {
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Left = 1\n    Colour = clBlack\n  end\nend\n",
       {"Line 4", "TVOLPDesignButton", "\"Colour\""}},
      {"object DescForm: TDescForm\n\n  object P: TPanel\n  end\nend\n", {"Line 3", "\"TPanel\""}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Align = alMiddle\n  end\nend\n",
       {"Line 3", "Align", "alMiddle", "alClient"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Anchors = [akLeft, akUp]\n  end\nend\n",
       {"Line 3", "akUp"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Constraints.MinWidth = -5\n  end\nend\n",
       {"Line 3", "Constraints.MinWidth", "negative"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Spacing = 99999999999\n  end\nend\n",
       {"Line 3", "Spacing"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Glyph.Data = {\n      424D0000}\n  end\nend\n",
       {"Line 3", "Glyph.Data"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Caption = 'open\n  end\nend\n",
       {"Line 3", "not closed"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Width = 5\n", {"Line 4", "\"end\" is missing"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n  end\n  object B: TVOLPDesignButton\n  end\nend\n",
       {"Line 4", "\"B\""}},
      {"object Other: TForm1\nend\n", {"Line 1", "TForm1", "TDescForm"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    OnClick = Missing\n  end\nend\n",
       {"Line 3", "Missing"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    Action = Nowhere\n  end\nend\n",
       {"Line 3", "Nowhere"}},
      {"object DescForm: TDescForm\n  object A: TBasicAction\n  end\n  object B: TVOLPDesignButton\n"
       "    PopupMenu = A\n  end\nend\n",
       {"\"A\"", "no popup menu"}},
      {"object DescForm: TDescForm\n  object B: TVOLPDesignButton\n    DragMode = dmSometimes\n  end\nend\n",
       {"Line 3", "DragMode", "dmSometimes"}},
      {"object DescForm: TDescForm\nend\nend\n", {"Line 3"}},
      {"", {"Line 1", "object"}},
      {"object DescForm: TDescForm\n  object M: TPopupMenu\n    object A: TBasicAction\n    end\n  end\nend\n",
       {"Line 3", "menu items"}},
      {"object DescForm: TDescForm\n  object M: TPopupMenu\n    object I: TMenuItem\n      ShortCut = 70000\n"
       "    end\n  end\nend\n",
       {"Line 4", "ShortCut"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // A new form for each case, so that nothing left by one failed read can influence the next.
    TDescForm form(nullptr);
    try {
      ReadComponentText(c.Text, form);
      // This does not end the test, so the checks on what remains in the form still run for the
      // case.
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      for (const std::string& s : c.Says) EXPECT_NE(e.Message().find(s), std::string::npos) << e.Message();
    }
    // What the failed read created is gone again.
    EXPECT_EQ(form.ComponentCount(), 0);
    // Owned components and child controls are separate lists, so both have to be empty again after
    // the failure.
    EXPECT_EQ(form.ControlCount(), 0);
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
  }
}

TEST_F(FormDescription, ControlsNestInTheirParentsAndKeepTheirStackingOrder) {
  TDescForm form(nullptr);
  TVOLPDesignButton* outer = AddButton(form, "Outer");
  outer->SetBounds(10, 10, 200, 150);
  auto* inner = new TVOLPDesignButton(&form);
  // Inner is owned by the form but has Outer as parent. In the text it is nested by parent, which
  // the copy confirms by finding it inside Outer.
  inner->SetName("Inner");
  inner->SetParent(outer);
  inner->SetAlign(alClient);
  AddButton(form, "Last");
  // Not owned by the form: not part of its description.
  auto* stranger = new TVOLPDesignButton(nullptr);
  stranger->SetParent(&form);

  const std::string text = WriteComponentText(form);
  TDescForm copy(nullptr);
  ReadComponentText(text, copy);
  // Outer and Last: Inner is counted by Outer, and the ownerless button was never written.
  ASSERT_EQ(copy.ControlCount(), 2);
  EXPECT_EQ(copy.Controls(0)->Name(), "Outer");
  EXPECT_EQ(copy.Controls(1)->Name(), "Last");
  auto* readOuter = dynamic_cast<TWinControl*>(copy.Controls(0));
  ASSERT_EQ(readOuter->ControlCount(), 1);
  EXPECT_EQ(readOuter->Controls(0)->Name(), "Inner");
  // alClient fills the parent, and bounds are relative to it, so Inner gets Outer's size of 200 by
  // 150 from 0, 0; Outer's own offset of 10, 10 does not enter.
  EXPECT_EQ(readOuter->Controls(0)->BoundsRect(), Bounds(0, 0, 200, 150));
  EXPECT_EQ(WriteComponentText(copy), text);
}

TEST_F(FormDescription, APopupMenuIsWrittenWithItsItemsAndReadBackTheSame) {
  const char* const kText =
      "object DescForm: TDescForm\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Caption = 'test'\n"
      "  ClientHeight = 200\n"
      "  ClientWidth = 300\n"
      "  Color = clBtnFace\n"
      "  Font.Charset = DEFAULT_CHARSET\n"
      "  Font.Color = clWindowText\n"
      "  Font.Height = -11\n"
      "  Font.Name = 'Tahoma'\n"
      "  Font.Style = []\n"
      "  OldCreateOrder = False\n"
      "  PopupMenu = Menu\n"
      "  PixelsPerInch = 96\n"
      "  TextHeight = 13\n"
      "  object Menu: TPopupMenu\n"
      "    AutoPopup = False\n"
      "    object Open: TMenuItem\n"
      "      Caption = '&Open'\n"
      "      ShortCut = 16463\n"
      "      OnClick = ButtonClick\n"
      "    end\n"
      "    object Line1: TMenuItem\n"
      "      Caption = '-'\n"
      "    end\n"
      "    object View: TMenuItem\n"
      "      Caption = '&View'\n"
      "      object Big: TMenuItem\n"
      "        Caption = 'Big pictures'\n"
      "        Checked = True\n"
      "      end\n"
      "      object Small: TMenuItem\n"
      "        Caption = 'Small pictures'\n"
      "        Enabled = False\n"
      "        Visible = False\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "end\n";
  // Built in code, with items owned by the form, by the menu and by nobody: all are the menu's.
  TDescForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu");
  menu->SetAutoPopup(false);
  form.SetPopupMenu(menu);
  // The owner is a parameter so that the items can differ in ownership while being built alike.
  // The caller still has to add the item to a menu or to another item.
  const auto item = [](TComponent* Owner, const char* Name, const char* Caption) {
    auto* i = new TMenuItem(Owner);
    i->SetName(Name);
    i->SetCaption(Caption);
    return i;
  };
  TMenuItem* open = item(&form, "Open", "&Open");
  // The letter's code is 79 and Ctrl adds 16384, which gives the 16463 in the expected text.
  open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  open->OnClick = TFormMethodThunk{&form, FormMethod(&TDescForm::ButtonClick)};
  menu->Items()->Add(open);
  menu->Items()->Add(item(menu, "Line1", "-"));
  TMenuItem* view = item(nullptr, "View", "&View");
  // The order of the Add calls fixes the indexes used below: Open 0, Line1 1, View 2.
  menu->Items()->Add(view);
  TMenuItem* big = item(&form, "Big", "Big pictures");
  big->SetChecked(true);
  view->Add(big);
  TMenuItem* small = item(&form, "Small", "Small pictures");
  small->SetEnabled(false);
  small->SetVisible(false);
  view->Add(small);
  EXPECT_EQ(WriteComponentText(form), kText);

  TDescForm copy(nullptr);
  // Reading starts from the fixed text and not from the writer's output, so a mistake shared by
  // writer and reader cannot hide here.
  ReadComponentText(kText, copy);
  EXPECT_EQ(WriteComponentText(copy), kText);
  // The form's "PopupMenu = Menu" line stands before the menu object in the text, so this pointer
  // also shows that a name may refer to an object that comes later.
  auto* readMenu = dynamic_cast<TPopupMenu*>(copy.PopupMenu());
  ASSERT_NE(readMenu, nullptr);
  ASSERT_EQ(readMenu->Items()->Count(), 3);
  TMenuItem* readView = readMenu->Items()->Items(2);
  ASSERT_EQ(readView->Count(), 2);
  EXPECT_TRUE(readView->Items(0)->Checked());
  EXPECT_FALSE(readView->Items(1)->Enabled());
  EXPECT_EQ(readView->Items(1)->Parent(), readView);
  // The item's handler is the form's method, by its name.
  readMenu->Items()->Items(0)->Click();
  EXPECT_EQ(copy.Clicks, 1);
}

// A control that publishes its place and its popup menu, and nothing of its own: the menu it names is
// known to the streaming layer only as the core's TCustomPopupMenu.
class TPlainControl : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;

  static const TClassInfo& ClassInfo() {
    static const TClassInfo info =
        ClassInfoOf<TPlainControl>("TPlainControl", &ControlClassInfo(), {published::PopupMenu()});
    return info;
  }
};

struct MenuDescription : FormDescription {
  void SetUp() override {
    // The base registration has to be kept: these descriptions also use menus and TDescForm.
    FormDescription::SetUp();
    RegisterClass(TPlainControl::ClassInfo());
  }

  // Looks through the owner's direct components and gives the first match, or null if there is
  // none. A null passes through the callers' dynamic_cast and is then caught by their ASSERT_NE.
  static TComponent* Named(const TComponent& Owner, const std::string& Name) {
    for (int i = 0; i < Owner.ComponentCount(); ++i)
      if (Owner.Components(i)->Name() == Name) return Owner.Components(i);
    return nullptr;
  }

  // The description of a form holding Objects (each ending in a line break) besides its own properties.
  static std::string FormWith(const std::string& Objects) {
    std::string text = WriteComponentText(TDescForm(nullptr));
    // The text ends with the form's own "end" line, so stepping back those 4 characters puts
    // Objects inside the form, after its properties. Objects must already be indented for that
    // level.
    return text.insert(text.size() - std::string("end\n").size(), Objects);
  }

  // Indented as direct children of the form, ready for FormWith. As this and kControl are plain
  // character pointers, one of them has to be made a std::string before they can be joined.
  static constexpr const char* kMenu =
      "  object Menu: TPopupMenu\n"
      "    object Open: TMenuItem\n"
      "      Caption = '&Open'\n"
      "      OnClick = ButtonClick\n"
      "    end\n"
      "    object More: TMenuItem\n"
      "      Caption = '&More'\n"
      "      object Inner: TMenuItem\n"
      "        Caption = 'Inner'\n"
      "      end\n"
      "    end\n"
      "  end\n";
  static constexpr const char* kControl =
      "  object Plain: TPlainControl\n"
      "    Left = 20\n"
      "    Top = 30\n"
      "    Width = 100\n"
      "    Height = 50\n"
      "    PopupMenu = Menu\n"
      "  end\n";
};

TEST_F(MenuDescription, AControlNamingAMenuIsWrittenAndReadBackTheSame) {
  // Menus are written before the controls.
  const std::string written = FormWith(std::string(kMenu) + kControl);
  TDescForm form(nullptr);
  auto* menu = new TPopupMenu(&form);
  menu->SetName("Menu");
  // Returns the new item so that calls can be nested: for Inner, the inner call creates More and
  // its result becomes the parent.
  const auto item = [&form](TMenuItem* Parent, const char* Name, const char* Caption) {
    auto* i = new TMenuItem(&form);
    i->SetName(Name);
    i->SetCaption(Caption);
    Parent->Add(i);
    return i;
  };
  item(menu->Items(), "Open", "&Open")->OnClick = TFormMethodThunk{&form, FormMethod(&TDescForm::ButtonClick)};
  item(item(menu->Items(), "More", "&More"), "Inner", "Inner");
  auto* plain = new TPlainControl(&form);
  plain->SetName("Plain");
  plain->SetParent(&form);
  plain->SetBounds(20, 30, 100, 50);
  plain->SetPopupMenu(menu);
  // Fatal, because the rest of the test uses this text as the reference.
  ASSERT_EQ(WriteComponentText(form), written);

  // As written, and with the control before the menu it names: the name is resolved once all is read.
  for (const std::string& text : {written, FormWith(std::string(kControl) + kMenu)}) {
    SCOPED_TRACE(text);
    TDescForm copy(nullptr);
    ReadComponentText(text, copy);
    // Compared with written rather than with text: when the control came first in the input,
    // writing still puts the menu first.
    EXPECT_EQ(WriteComponentText(copy), written);
    auto* readMenu = dynamic_cast<TPopupMenu*>(Named(copy, "Menu"));
    auto* readPlain = dynamic_cast<TPlainControl*>(Named(copy, "Plain"));
    ASSERT_NE(readMenu, nullptr);
    ASSERT_NE(readPlain, nullptr);
    EXPECT_EQ(readPlain->PopupMenu(), readMenu);
    ASSERT_EQ(readMenu->Items()->Count(), 2);
    EXPECT_EQ(readMenu->Items()->Items(1)->Items(0)->Caption(), "Inner");
    // Click on the first item runs the handler named in the text, which must be bound to this
    // copy.
    readMenu->Items()->Items(0)->Click();
    EXPECT_EQ(copy.Clicks, 1);
  }
}

TEST_F(MenuDescription, TheMenuReadOpensOnTheControlsContext) {
  TDescForm* form = nullptr;
  App.App->CreateForm(form);
  // The form's own properties set no popup menu here, so a menu that opens later can come just
  // from the control.
  ReadComponentText(FormWith(std::string(kMenu) + kControl), *form);
  form->Show();
  // Pending messages are handled first, so that the form is on display before pointer events are
  // sent to it.
  App.App->ProcessMessages();
  auto* menu = dynamic_cast<TPopupMenu*>(Named(*form, "Menu"));
  ASSERT_NE(menu, nullptr);
  // Checked before the click, so that an open menu afterwards is due to the click.
  ASSERT_FALSE(menu->IsOpen());
  TPointerState pointer;
  // Plain covers x from 20 to 119 and y from 30 to 79, so the point 60, 50 falls on it and not on
  // the bare form.
  SendEvent(App, form, pointer.Event(TBackendEventKind::MouseDown, 60, 50, TBackendMouseButton::Right));
  SendEvent(App, form, pointer.Event(TBackendEventKind::MouseUp, 60, 50, TBackendMouseButton::Right));
  EXPECT_TRUE(menu->IsOpen());
  // The menu must record the control that was clicked, not the form that received the events.
  EXPECT_EQ(menu->PopupComponent(), Named(*form, "Plain"));
  // Closes the menu so that it is not still open when the fixture is taken down.
  menu->CloseMenu();
}

TEST_F(MenuDescription, PopupMenuNamesOnlyAPopupMenu) {
  struct Case {
    const char* Value;
    std::vector<std::string> Says;
  };
  // The first two names can be found but belong to objects of another class. The third would name
  // the right menu, but as a quoted string, and a reference has to be written as a bare name.
  const Case cases[] = {
      {"Open", {"\"Open\"", "no popup menu"}},          // an item of the menu
      {"DescForm", {"\"DescForm\"", "no popup menu"}},  // the form itself
      {"'Menu'", {"PopupMenu", "the name of a popup menu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    TDescForm form(nullptr);
    try {
      // The menu comes first and is well formed, so the one thing wrong in the text is the value
      // given to PopupMenu.
      ReadComponentText(
          FormWith(kMenu + std::string("  object Plain: TPlainControl\n    PopupMenu = ") + c.Value + "\n  end\n"),
          form);
      ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
      for (const std::string& s : c.Says) EXPECT_NE(e.Message().find(s), std::string::npos) << e.Message();
    }
    // The menu and its items were read without error before the failure, and they have to be gone
    // too.
    EXPECT_EQ(form.ComponentCount(), 0);
    EXPECT_EQ(form.PopupMenu(), nullptr);
  }
}

}  // namespace
