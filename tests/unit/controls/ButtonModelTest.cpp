#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

namespace {

TEST(ButtonConstruction, StartsWithTheDocumentedValues) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  struct Row {
    const char* what;
    int64_t actual, expected;
  };
  const Row rows[] = {
      {"Width", b.Width(), 75},
      {"Height", b.Height(), 25},
      {"ColorScheme", b.ColorScheme(), csNeoDesert},
      {"Gradient", b.Gradient(), true},
      {"Ctl3D", b.Ctl3D(), true},
      {"TransparentGlyph", b.TransparentGlyph(), true},
      {"TabStop", b.TabStop(), true},
      {"Spacing", b.Spacing(), 4},
      {"Cancel", b.Cancel(), false},
      {"Default", b.Default(), false},
      {"HotTrack", b.HotTrack(), true},
      {"Layout", b.Layout(), blGlyphLeft},
      {"ModalResult", b.ModalResult(), 0},
      {"Glyph empty", b.Glyph()->Empty(), true},
      {"ColorFace", b.ColorFace(), 0xC6ECFF},
      {"ColorGrad", b.ColorGrad(), 0x37BEFF},
      {"OverColorGrad", b.OverColorGrad(), 0xFFFFFF},
      {"DownColorGrad", b.DownColorGrad(), 0xFFFFFF},
      {"DisabledColorGrad", b.DisabledColorGrad(), 0xFFFFFF},
      {"ColorFocusRect", b.ColorFocusRect(), 0x4080FF},
      {"FAnchorX", b.FAnchorX, 0},
      {"FAnchorY", b.FAnchorY, 0},
      {"FFocused", b.FFocused, false},
      {"FPressed", b.FPressed, false},
      {"FSizingZone", b.FSizingZone, szNone},
      {"FVisualState", b.FVisualState, vsNormal},
      {"Parent is none", b.Parent() == nullptr, true},
      {"no window", b.HandleAllocated(), false},
  };
  for (const Row& r : rows) EXPECT_EQ(r.actual, r.expected) << r.what;
}

TEST(ButtonProperties, RepaintRequestsFollowTheWriteMethods) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  TBitmap picture;
  picture.SetSize(3, 2);
  struct Row {
    const char* what;
    std::function<void()> write;
    bool repaints;
  };
  const std::vector<Row> rows = {
      {"HotTrack", [&] { b.SetHotTrack(false); }, false},
      {"Cancel", [&] { b.SetCancel(true); }, false},
      {"ModalResult", [&] { b.SetModalResult(7); }, false},
      {"Ctl3D", [&] { b.SetCtl3D(b.Ctl3D()); }, true},
      {"Layout", [&] { b.SetLayout(blGlyphTop); }, true},
      {"Spacing", [&] { b.SetSpacing(4); }, true},
      {"TransparentGlyph", [&] { b.SetTransparentGlyph(false); }, true},
      {"Gradient", [&] { b.SetGradient(true); }, true},
      {"Glyph", [&] { b.SetGlyph(&picture); }, true},
      {"ColorText", [&] { b.SetColorText(b.ColorText()); }, true},
      {"DisabledColorBorder", [&] { b.SetDisabledColorBorder(1); }, true},
      {"Caption", [&] { b.SetCaption("new"); }, true},
      {"Font", [&] { b.Font()->SetHeight(-20); }, true},
  };
  for (const Row& r : rows) {
    b.Invalidates = 0;
    r.write();
    EXPECT_EQ(b.Invalidates > 0, r.repaints) << r.what;
  }
}

TEST(ButtonProperties, WritesStoreAnyValueUnchecked) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  b.SetSpacing(-10);
  b.SetModalResult(-3);
  EXPECT_EQ(b.Spacing(), -10);
  EXPECT_EQ(b.ModalResult(), -3);
}

TEST(ButtonProperties, ColourWriteSwitchesToCustomEvenWithTheSameValue) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  std::vector<TColor> before;
  for (unsigned i = 0; i < ciCount; ++i) before.push_back(b.GetColor(i));
  b.SetColorFace(b.ColorFace());
  EXPECT_EQ(b.ColorScheme(), csCustom);
  for (unsigned i = 0; i < ciCount; ++i) EXPECT_EQ(b.GetColor(i), before[i]) << i;
}

TEST(ButtonProperties, ColourIndexOutOfRangeStoresNothingButStillSwitchesAndRepaints) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  std::vector<TColor> before;
  for (unsigned i = 0; i < ciCount; ++i) before.push_back(b.GetColor(i));
  b.Invalidates = 0;
  b.SetColor(25, 0x123456);
  b.SetColor(~0u, 0x123456);
  EXPECT_EQ(b.ColorScheme(), csCustom);
  EXPECT_GE(b.Invalidates, 2);
  for (unsigned i = 0; i < ciCount; ++i) EXPECT_EQ(b.GetColor(i), before[i]) << i;
}

TEST(ButtonProperties, EachColourPropertyHasItsIndex) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  using Getter = TColor (TVOLPDesignButton::*)() const;
  const Getter byIndex[ciCount] = {
      &TVOLPDesignButton::ColorFace,         &TVOLPDesignButton::ColorGrad,
      &TVOLPDesignButton::ColorDark,         &TVOLPDesignButton::ColorLight,
      &TVOLPDesignButton::ColorBorder,       &TVOLPDesignButton::ColorText,
      &TVOLPDesignButton::OverColorFace,     &TVOLPDesignButton::OverColorGrad,
      &TVOLPDesignButton::OverColorDark,     &TVOLPDesignButton::OverColorLight,
      &TVOLPDesignButton::OverColorBorder,   &TVOLPDesignButton::OverColorText,
      &TVOLPDesignButton::DownColorFace,     &TVOLPDesignButton::DownColorGrad,
      &TVOLPDesignButton::DownColorDark,     &TVOLPDesignButton::DownColorLight,
      &TVOLPDesignButton::DownColorBorder,   &TVOLPDesignButton::DownColorText,
      &TVOLPDesignButton::DisabledColorFace, &TVOLPDesignButton::DisabledColorGrad,
      &TVOLPDesignButton::DisabledColorDark, &TVOLPDesignButton::DisabledColorLight,
      &TVOLPDesignButton::DisabledColorBorder, &TVOLPDesignButton::DisabledColorText,
      &TVOLPDesignButton::ColorFocusRect,
  };
  for (unsigned i = 0; i < ciCount; ++i) b.SetColor(i, static_cast<TColor>(0x010000 * (i + 1)));
  for (unsigned i = 0; i < ciCount; ++i) EXPECT_EQ((b.*byIndex[i])(), static_cast<TColor>(0x010000 * (i + 1))) << i;
}

TEST(ButtonGlyph, AWrittenBitmapIsCopiedAndStaysTheCallers) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  TBitmap* own = b.Glyph();
  TBitmap source;
  source.SetSize(4, 3);
  source.Canvas()->SetPixel(1, 1, 0x0000FF);
  source.SetTransparent(true);
  source.SetTransparentColor(0x00FF00);
  b.SetGlyph(&source);
  source.Canvas()->SetPixel(1, 1, 0x00FF00);
  source.SetSize(9, 9);
  EXPECT_EQ(b.Glyph(), own);
  EXPECT_EQ(own->Width(), 4);
  EXPECT_EQ(own->Height(), 3);
  EXPECT_EQ(own->Canvas()->Pixels(1, 1), 0x0000FF);
  EXPECT_TRUE(own->Transparent());
  EXPECT_EQ(own->TransparentColor(), 0x00FF00);

  b.SetGlyph(nullptr);
  EXPECT_EQ(b.Glyph(), own);
  EXPECT_TRUE(own->Empty());
}

TEST(ButtonGlyph, LoadingInPlaceChangesThePictureWithoutARepaintRequest) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  const std::string path = std::string(PB_SOURCE_DIR) + "/images/1.bmp";
  b.Invalidates = 0;
  b.Glyph()->LoadFromFile(path);
  EXPECT_EQ(b.Glyph()->Width(), 236);
  EXPECT_EQ(b.Glyph()->Height(), 196);
  EXPECT_EQ(b.Invalidates, 0);
}

// A form that records the focus notifications it receives.
class TRecordingForm : public TTestForm {
 public:
  using TTestForm::TTestForm;
  void WndProc(TMessage& M) override {
    if (M.Msg == CM_FOCUSCHANGED) Received.push_back(M);
    TTestForm::WndProc(M);
  }
  std::vector<TMessage> Received;
};

TEST(ButtonDefault, TellsTheOutermostFormOnlyWhenTheButtonHasAWindow) {
  THeadlessApp app;
  TRecordingForm* form = nullptr;
  app.App->CreateForm(form);  // the first form gets its window
  auto* b = new TProbeButton(nullptr);

  b->SetDefault(true);  // no parent: no window
  EXPECT_TRUE(b->Default());
  EXPECT_TRUE(form->Received.empty());

  b->SetParent(form);
  b->SetDefault(true);  // unchanged value: still sent
  ASSERT_EQ(form->Received.size(), 1u);
  EXPECT_EQ(form->Received[0].WParam, 0u);
  EXPECT_EQ(form->Received[0].LParam, 0);

  auto* other = new TProbeButton(nullptr);
  other->SetParent(form);
  other->SetFocus();
  b->SetDefault(false);
  ASSERT_EQ(form->Received.size(), 2u);
  EXPECT_FALSE(b->Default());
  EXPECT_EQ(form->Received[1].LParam, reinterpret_cast<LPARAM>(other));
}

TEST(ButtonDefault, AFormWithoutAWindowHearsNothing) {
  THeadlessApp app;
  TTestForm* first = nullptr;
  app.App->CreateForm(first);
  TRecordingForm* second = nullptr;
  app.App->CreateForm(second);  // not the main form: no window until shown
  auto* b = new TProbeButton(nullptr);
  b->SetParent(second);
  EXPECT_FALSE(b->HandleAllocated());
  b->SetDefault(true);
  EXPECT_TRUE(second->Received.empty());
  EXPECT_TRUE(b->Default());
}

TEST(ButtonNotifications, FontChangeRepaintsButIsNotPassedToChildren) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  auto* child = new TProbeButton(nullptr);
  child->SetParent(&b);
  const int childHeight = child->Font()->Height();
  b.Invalidates = 0;
  b.Font()->SetHeight(-30);
  EXPECT_GT(b.Invalidates, 0);
  // The base handling would have handed the new font to the child.
  EXPECT_EQ(child->Font()->Height(), childHeight);
}

TEST(ButtonNotifications, DisablingTheFocusedButtonMovesTheFocusAwayAndRepaints) {
  THeadlessApp app;
  TTestForm* form = nullptr;
  app.App->CreateForm(form);
  auto* b = new TProbeButton(nullptr);
  b->SetParent(form);
  b->SetFocus();
  ASSERT_EQ(form->ActiveControl(), b);
  b->Invalidates = 0;
  b->SetEnabled(false);
  EXPECT_NE(form->ActiveControl(), b);
  EXPECT_GT(b->Invalidates, 0);
  EXPECT_FALSE(b->CanFocus());
}

TEST(ButtonLifetime, ButtonsWithoutOwnerGoWithTheirParent) {
  THeadlessApp app;
  auto* form = new TTestForm(nullptr);
  int destroyed = 0;
  struct TCounted : TProbeButton {
    TCounted(int& n) : TProbeButton(nullptr), N(n) {}
    ~TCounted() override { ++N; }
    int& N;
  };
  for (int i = 0; i < 3; ++i) (new TCounted(destroyed))->SetParent(form);
  delete form;
  EXPECT_EQ(destroyed, 3);
}

}  // namespace
