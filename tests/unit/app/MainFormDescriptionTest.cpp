// The main window's description, written as text and read back.
#include <gtest/gtest.h>

#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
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

}  // namespace
