// The main window's description, written as text and read back.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "app/FormText.h"
#include "support/HeadlessApp.h"

namespace {

const char* const kMainForm =
    "object Form1: TForm1\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Caption = 'VOLP ET [www.volp-et.example] for DARA'\n"
    "  ClientHeight = 597\n"
    "  ClientWidth = 896\n"
    "  Color = clBtnFace\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'Tahoma'\n"
    "  Font.Style = []\n"
    "  OldCreateOrder = False\n"
    "  OnCreate = FormCreate\n"
    "  PixelsPerInch = 96\n"
    "  TextHeight = 13\n"
    "end\n";

TEST(MainFormDescription, TheFormBuiltInCodeWritesItsDescriptionAndReadsItBack) {
  THeadlessApp app;
  RegisterClass(TForm1::ClassInfo());
  RegisterClass(TVOLPDesignButton::ClassInfo());
  // The form is written as its description holds it; its buttons have no owner and are made by its
  // creation handler, so they are no part of it.
  TForm1 form(nullptr);
  auto* button = new TVOLPDesignButton(nullptr);
  button->SetParent(&form);
  EXPECT_EQ(WriteComponentText(form), kMainForm);

  // Read into a form built otherwise, the description gives the same form, creation handler included.
  TForm1 other(nullptr);
  other.SetCaption("something else");
  other.SetClientWidth(100);
  other.OnCreate = nullptr;
  ReadComponentText(kMainForm, other);
  EXPECT_EQ(WriteComponentText(other), kMainForm);
  ASSERT_TRUE(other.OnCreate);
  EXPECT_EQ(other.ControlCount(), 0);
}

// The main window as it was built in code before its description became text: the reference the
// text must match.
TFormDescription MainWindowInCode() {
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
  d.PixelsPerInch = 96;
  d.TextHeight = 13;
  return d;
}

TEST(MainFormDescription, TheCompiledInTextGivesTheFormBuiltInCodeAtEveryResolution) {
  EXPECT_EQ(std::string(kUnit1Form), kMainForm);
  for (const int ppi : {96, 120, 144, 192, 72}) {
    SCOPED_TRACE(ppi);
    THeadlessApp app(ppi);
    TForm1 fromText(nullptr);
    TForm reference(nullptr, MainWindowInCode());
    EXPECT_EQ(fromText.Name(), "Form1");
    EXPECT_EQ(fromText.BoundsRect(), reference.BoundsRect());
    EXPECT_EQ(fromText.ClientWidth(), reference.ClientWidth());
    EXPECT_EQ(fromText.ClientHeight(), reference.ClientHeight());
    EXPECT_EQ(fromText.Caption(), reference.Caption());
    EXPECT_EQ(fromText.Color(), reference.Color());
    EXPECT_EQ(fromText.Font()->Name(), reference.Font()->Name());
    EXPECT_EQ(fromText.Font()->Height(), reference.Font()->Height());
    EXPECT_EQ(fromText.Font()->Color(), reference.Font()->Color());
    EXPECT_EQ(fromText.Font()->Charset(), reference.Font()->Charset());
    EXPECT_EQ(fromText.Font()->PixelsPerInch(), ppi);
    EXPECT_EQ(fromText.PixelsPerInch(), ppi);
    EXPECT_EQ(fromText.TextHeight(), reference.TextHeight());
    EXPECT_FALSE(fromText.OldCreateOrder());
    EXPECT_TRUE(fromText.OnCreate);
    EXPECT_FALSE(fromText.ComponentState().Contains(csLoading));
    if (ppi != 96) {
      EXPECT_NE(fromText.ClientWidth(), 896) << "the form did not scale";
    }
  }
}

}  // namespace
