/*
 * Drives a button on a headless form with keys, characters, focus changes and a few mouse events,
 * and checks its look, direct paints, clicks and the form's modal result. Input enters as backend
 * events. The form first offers a key to its controls as a dialog key; if none claims it, the
 * focused control gets it as a key-down. Probe subclasses of the button, the form and a neighbour
 * control record what reaches them, and the fixture's Reset clears those records between the steps
 * of a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/ui/core/ActnList.h"
#include "support/InputEvents.h"

// Looks print by name in failure messages.
static void PrintTo(TButtonVisualState s, std::ostream* os) {
  // Indexed by the enum's value, so the names must stay in the order vsNormal, vsHot, vsDown.
  static const char* const kNames[] = {"vsNormal", "vsHot", "vsDown"};
  *os << (s <= vsDown ? kNames[s] : "?");
}

namespace {

// The look and focus flag at the moment of one direct paint. The defaulted comparison lets a test
// compare a whole paint history with one expected vector.
struct TPaintRecord {
  TButtonVisualState State;
  bool Focused;
  friend bool operator==(const TPaintRecord&, const TPaintRecord&) = default;
};

std::ostream& operator<<(std::ostream& os, const TPaintRecord& p) {
  PrintTo(p.State, &os);
  return os << (p.Focused ? " focused" : "");
}

// The button with its direct paints, its key-downs and its clicks counted. Paints of the form's paint
// cycle are left out: the handlers paint at once, never through a repaint request.
class TKeyButton : public TProbeButton {
 public:
  explicit TKeyButton(TWinControl* AParent) : TProbeButton(nullptr) {
    SetBounds(10, 10, 75, 25);
    SetParent(AParent);
    // Besides counting, the handler takes a snapshot of the look and the form's result, which is
    // how the tests prove that both were settled before OnClick ran. Assigning another OnClick or
    // linking an action ends the counting.
    OnClick = [this](TObject*) {
      ++Clicks;
      const TCustomForm* form = GetParentForm(this);
      ClickSaw.push_back({FVisualState, form ? form->ModalResult() : -1});
    };
  }
  using TVOLPDesignButton::Click;

  void Paint() override {
    // WMPaint raises the flag around the inherited handler, so a paint made from inside it is
    // still drawn but not recorded.
    if (!FInCycle) {
      Paints.push_back({FVisualState, FFocused});
      const TCustomForm* form = GetParentForm(this);
      // Kept in step with Paints, one entry per direct paint, to show whether the form had already
      // recorded a focus change when the button painted.
      ActiveAtPaint.push_back(form ? form->ActiveControl() : nullptr);
    }
    TProbeButton::Paint();
  }

  struct TClickView {
    TButtonVisualState State;
    TModalResult FormResult;  // -1 without a form
  };
  std::vector<TPaintRecord> Paints;
  std::vector<const TWinControl*> ActiveAtPaint;
  std::vector<TClickView> ClickSaw;
  int Clicks = 0;
  int KeyDowns = 0;  // WM_KEYDOWN messages that reached the button

 protected:
  void WMPaint(TMessage& M) override {
    FInCycle = true;
    TProbeButton::WMPaint(M);
    FInCycle = false;
  }
  void WMKeyDown(TMessage& M) override {
    // Counted before the inherited handler runs, so the count tells that the message arrived,
    // whatever the button then does with it.
    ++KeyDowns;
    TProbeButton::WMKeyDown(M);
  }

 private:
  bool FInCycle = false;
};

// A form that keeps the Result of the last dialog key and character it offered.
class TKeyForm : public TTestForm {
 public:
  using TTestForm::TTestForm;
  void WndProc(TMessage& M) override {
    // The inherited call goes first, because Result holds the final answer only after the controls
    // have been offered the message. 1 means claimed, 0 unclaimed.
    TTestForm::WndProc(M);
    if (M.Msg == CM_DIALOGKEY) DialogKeyResults.push_back(M.Result);
    if (M.Msg == CM_DIALOGCHAR) DialogCharResults.push_back(M.Result);
  }
  std::vector<LRESULT> DialogKeyResults;
  std::vector<LRESULT> DialogCharResults;
};

// A plain control beside the button that can hold the focus and counts its key events.
class TOther : public TCustomControl {
 public:
  explicit TOther(TWinControl* AParent) : TCustomControl(nullptr) {
    // Being a tab stop makes it the place Tab goes to when the focus leaves the button.
    SetTabStop(true);
    SetBounds(200, 10, 30, 30);
    SetParent(AParent);
    OnKeyDown = [this](TObject*, uint16_t& k, TShiftState) { Downs.push_back(k); };
    OnKeyUp = [this](TObject*, uint16_t& k, TShiftState) { Ups.push_back(k); };
    OnKeyPress = [this](TObject*, char32_t& k) { Presses.push_back(k); };
  }
  std::vector<uint16_t> Downs, Ups;
  std::vector<char32_t> Presses;
};

// The main form with one button and one other control; input goes in through the backend.
struct TFixture {
  TFixture() {
    // CreateForm fills in the form pointer, which the two controls below need as their parent.
    app.App->CreateForm(form);
    b = new TKeyButton(form);
    other = new TOther(form);
    app.App->ProcessMessages();  // the first paint cycle
    Reset();
  }
  // Clears records only. Focus, look, pressed flag, captions and the form's ModalResult keep their
  // values, so a test can prepare a state, call this and then count from zero.
  void Reset() {
    b->Paints.clear();
    b->ActiveAtPaint.clear();
    b->ClickSaw.clear();
    b->Clicks = 0;
    b->KeyDowns = 0;
    other->Downs.clear();
    other->Ups.clear();
    other->Presses.clear();
    form->DialogKeyResults.clear();
    form->DialogCharResults.clear();
  }
  void Send(TBackendEvent E) { SendEvent(app, form, E); }
  void Down(uint16_t Vk, uint32_t Mods = 0, bool Repeat = false) {
    Send(KeyEvent(TBackendEventKind::KeyDown, Vk, Mods, Repeat));
  }
  void Up(uint16_t Vk, uint32_t Mods = 0) { Send(KeyEvent(TBackendEventKind::KeyUp, Vk, Mods)); }
  void Type(char32_t Ch, uint32_t Mods = 0) { Send(CharEvent(Ch, Mods)); }
  // X and Y are in the form's coordinates. The button covers 10 to 84 across and 10 to 34 down, so
  // a point such as 40, 20 lies inside it.
  void Mouse(TBackendEventKind Kind, int X, int Y) {
    TBackendEvent e;
    e.Kind = Kind;
    e.X = X;
    e.Y = Y;
    e.Button = TBackendMouseButton::Left;
    e.ButtonsHeld = Kind == TBackendEventKind::MouseDown ? 1 : 0;
    Send(e);
  }
  // Reads what has been drawn so far, without running a paint cycle first, so a pixel seen here
  // was painted directly or in an earlier cycle.
  uint32_t BackPixel(int X, int Y) { return form->BackSurface().Row(Y)[X]; }

  THeadlessApp app;
  TKeyForm* form = nullptr;
  TKeyButton* b = nullptr;
  TOther* other = nullptr;
};

// ---------------------------------------------------------------------------------------------------

TEST(ButtonSpace, DownAndRepeatsShowThePressedLookAndTheKeyUpClicksOnce) {
  TFixture f;
  f.b->SetFocus();
  // 7 differs from the mrNone the form starts with, so the moment of the write can be seen: still
  // mrNone while the key is held, 7 after the release.
  f.b->SetModalResult(7);
  f.Reset();

  f.Down(VK_SPACE);
  EXPECT_EQ(f.b->FVisualState, vsDown);
  f.Down(VK_SPACE, 0, true);
  f.Down(VK_SPACE, 0, true);
  EXPECT_EQ(f.b->FVisualState, vsDown);
  // One paint for the first key-down and one for each of the two repeats, though the look no
  // longer changes.
  EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>(3, {vsDown, true})));
  EXPECT_EQ(f.b->Clicks, 0);
  EXPECT_EQ(f.form->ModalResult(), mrNone);

  f.Up(VK_SPACE);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
  ASSERT_EQ(f.b->Clicks, 1);
  // The key-up paints, then the click paints again before it runs OnClick.
  const std::vector<TPaintRecord> after = {{vsDown, true}, {vsDown, true}, {vsDown, true}, {vsNormal, true},
                                           {vsNormal, true}};
  EXPECT_EQ(f.b->Paints, after);
  EXPECT_EQ(f.b->ClickSaw[0].State, vsNormal);
  EXPECT_EQ(f.b->ClickSaw[0].FormResult, 7);
  EXPECT_EQ(f.form->ModalResult(), 7);
  // Space is no dialog key and types a space that no caption here claims.
  EXPECT_TRUE(f.form->DialogKeyResults.empty());
  EXPECT_EQ(f.b->KeyDowns, 3);
}

TEST(ButtonSpace, FocusTakenAwayWhileHeldGivesTheKeyUpToTheNewFocus) {
  TFixture f;
  f.b->SetFocus();
  f.Down(VK_SPACE);
  ASSERT_EQ(f.b->FVisualState, vsDown);
  f.b->FPressed = true;  // as if a pointer press were under way too: losing the focus leaves it
  f.Reset();

  // Tab is the form's own key: it moves the focus to the other control, and losing the focus is
  // what ends the pressed look.
  f.Down(VK_TAB);  // Space is still held
  EXPECT_EQ(f.form->ActiveControl(), f.other);
  EXPECT_FALSE(f.b->FFocused);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
  EXPECT_TRUE(f.b->FPressed);
  EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>{{vsNormal, false}}));

  // The release goes to whichever control has the focus now, although the key-down went to the
  // button. The button therefore never sees the end of its press and must not click.
  f.Up(VK_SPACE);
  EXPECT_EQ(f.other->Ups, (std::vector<uint16_t>{VK_SPACE}));
  EXPECT_EQ(f.b->Clicks, 0);
  EXPECT_EQ(f.b->Paints.size(), 1u);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
}

TEST(ButtonSpace, HeldWhileTheWindowLosesTheFocusGivesNoClick) {
  TFixture f;
  f.b->SetFocus();
  const TPoint o = f.b->FormOrigin();
  const uint32_t focusPixel = ColorToPixel(f.b->ColorFocusRect());
  // Three pixels in from the button's corner lies on the focus rectangle. Without this check the
  // later test for its absence could pass for the wrong reason.
  ASSERT_EQ(f.BackPixel(o.X + 3, o.Y + 3), focusPixel);
  f.Down(VK_SPACE);
  ASSERT_EQ(f.b->FVisualState, vsDown);
  f.Reset();

  // This takes the focus from the window, not from the control: ActiveControl stays the button
  // while its own focus flag goes off.
  TBackendEvent out;
  out.Kind = TBackendEventKind::FocusOut;
  f.Send(out);
  // The focus rectangle and the pressed look go; the button stays the form's focused control.
  EXPECT_FALSE(f.b->FFocused);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
  EXPECT_EQ(f.form->ActiveControl(), f.b);
  EXPECT_NE(f.BackPixel(o.X + 3, o.Y + 3), focusPixel);

  // Released in another window, or back here after the focus returned: no click either way.
  f.Up(VK_SPACE);
  TBackendEvent in;
  in.Kind = TBackendEventKind::FocusIn;
  f.Send(in);
  EXPECT_TRUE(f.b->FFocused);
  EXPECT_EQ(f.BackPixel(o.X + 3, o.Y + 3), focusPixel);
  // A repeat is no new press. The key was already down before the focus came back, so neither it
  // nor the release after it may click.
  f.Down(VK_SPACE, 0, true);
  f.Up(VK_SPACE);
  EXPECT_EQ(f.b->Clicks, 0);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
  EXPECT_EQ(f.form->ModalResult(), mrNone);

  // The next whole press clicks.
  f.Down(VK_SPACE);
  f.Up(VK_SPACE);
  EXPECT_EQ(f.b->Clicks, 1);
}

// ---------------------------------------------------------------------------------------------------

TEST(ButtonKeys, WhatEachKeyDoesToTheFocusedButton) {
  enum TStep : uint8_t { Down, Up, Char };
  struct Row {
    const char* what;
    TStep step;
    uint32_t key;  // virtual key, or the character for Char
    uint32_t mods;
    // vsHot is the starting look because no key step produces it: a row that ends in vsHot left
    // the look alone, while vsNormal or vsDown shows that the step wrote it.
    TButtonVisualState state;  // after, starting from vsHot
    size_t paints;
    int clicks;
    int keyEvents;  // OnKeyDown, OnKeyUp or OnKeyPress of the button
    int previewed;  // the same events of the form, which previews keys
  };
  const Row rows[] = {
      {"letter key-down", Down, 'A', 0, vsHot, 1, 0, 0, 0},
      {"F2 key-down", Down, VK_F2, 0, vsHot, 1, 0, 0, 0},
      {"Shift key-down", Down, VK_SHIFT, kModShift, vsHot, 1, 0, 0, 0},
      {"letter typed", Char, 'a', 0, vsHot, 0, 0, 1, 1},
      {"letter key-up", Up, 'A', 0, vsHot, 0, 0, 0, 0},
      {"Enter key-up", Up, VK_RETURN, 0, vsHot, 0, 0, 0, 0},
      {"Escape key-up", Up, VK_ESCAPE, 0, vsHot, 0, 0, 0, 0},
      {"Space key-down", Down, VK_SPACE, 0, vsDown, 1, 0, 0, 0},
      {"Shift+Space key-down", Down, VK_SPACE, kModShift, vsDown, 1, 0, 0, 0},
      {"Space key-up alone", Up, VK_SPACE, 0, vsNormal, 2, 1, 0, 0},
      // Enter that no control claimed: the key-down clicks, painted in the click and after it.
      {"Shift+Enter key-down", Down, VK_RETURN, kModShift, vsNormal, 2, 1, 0, 0},
      {"Ctrl+Enter key-down", Down, VK_RETURN, kModCtrl, vsNormal, 2, 1, 0, 0},
      // Keys with Alt held are system keys, which the button leaves to the key events.
      {"Alt+Space key-down", Down, VK_SPACE, kModAlt, vsHot, 0, 0, 1, 1},
      {"Alt+Space key-up", Up, VK_SPACE, kModAlt, vsHot, 0, 0, 1, 1},
      {"Alt+Enter key-down", Down, VK_RETURN, kModAlt, vsHot, 0, 0, 1, 1},
      {"Alt+X key-down", Down, 'X', kModAlt, vsHot, 0, 0, 1, 1},
  };
  for (const Row& r : rows) {
    TFixture f;
    f.b->SetFocus();
    // With the preview on, the form would see a key event before the button does, so a zero in
    // both counts shows that the button's message handler took the key and raised no event.
    f.form->SetKeyPreview(true);
    int keyEvents = 0, previewed = 0;
    f.b->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keyEvents; };
    f.b->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) { ++keyEvents; };
    f.b->OnKeyPress = [&](TObject*, char32_t&) { ++keyEvents; };
    f.form->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++previewed; };
    f.form->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) { ++previewed; };
    f.form->OnKeyPress = [&](TObject*, char32_t&) { ++previewed; };
    // A key-up reaches a control only after its key-down; what the down did is not counted.
    if (r.step == Up) f.Down(static_cast<uint16_t>(r.key), r.mods);
    // The preparing key-down may have painted, clicked or raised events, as Enter does; these
    // counts and Reset below remove its traces.
    keyEvents = previewed = 0;
    // Written after the preparing key-down, which for Space had set vsDown. The row for the Space
    // release still expects a click, so that click does not depend on the pressed look being
    // shown.
    f.b->FVisualState = vsHot;
    f.Reset();
    switch (r.step) {
      case Down: f.Down(static_cast<uint16_t>(r.key), r.mods); break;
      case Up: f.Up(static_cast<uint16_t>(r.key), r.mods); break;
      // A character stays 32 bits wide, while the virtual keys above are narrowed to 16.
      case Char: f.Type(r.key, r.mods); break;
    }
    EXPECT_EQ(f.b->FVisualState, r.state) << r.what;
    EXPECT_EQ(f.b->Paints.size(), r.paints) << r.what;
    EXPECT_EQ(f.b->Clicks, r.clicks) << r.what;
    EXPECT_EQ(keyEvents, r.keyEvents) << r.what;
    EXPECT_EQ(previewed, r.previewed) << r.what;
    // No key in the table moves the focus away, not even one whose click has run.
    EXPECT_EQ(f.form->ActiveControl(), f.b) << r.what;
  }
}

// ---------------------------------------------------------------------------------------------------

TEST(ButtonDialogKeys, ClaimedKeysClickAndAreNotDeliveredUnclaimedOnesAre) {
  enum TFocus : uint8_t { OnButton, OnOther, OnNothing };
  struct Row {
    const char* what;
    TFocus focus;
    bool def, cancel, enabled, visible;
    uint16_t key;
    uint32_t mods;
    bool clicked;
    // 1 means the key was claimed and 0 that it was offered and left; -1 is the table's own mark
    // for a key that was never offered as a dialog key.
    LRESULT result;  // the form's dialog-key Result
  };
  const Row rows[] = {
      {"Enter, focused", OnButton, false, false, true, true, VK_RETURN, 0, true, 1},
      {"Shift+Enter, focused", OnButton, false, false, true, true, VK_RETURN, kModShift, true, 0},
      {"Ctrl+Enter, focused", OnButton, false, false, true, true, VK_RETURN, kModCtrl, true, 0},
      {"Alt+Enter, focused", OnButton, false, false, true, true, VK_RETURN, kModAlt, false, 0},
      {"Enter, not focused", OnOther, false, false, true, true, VK_RETURN, 0, false, 0},
      {"Enter, nothing focused", OnNothing, false, false, true, true, VK_RETURN, 0, false, 0},
      {"Enter with Cancel, not focused", OnOther, false, true, true, true, VK_RETURN, 0, false, 0},
      {"Escape, Cancel, focused", OnButton, false, true, true, true, VK_ESCAPE, 0, true, 1},
      {"Escape, Cancel, not focused", OnOther, false, true, true, true, VK_ESCAPE, 0, true, 1},
      {"Escape, Cancel, nothing focused", OnNothing, false, true, true, true, VK_ESCAPE, 0, true, 1},
      {"Ctrl+Escape, Cancel", OnOther, false, true, true, true, VK_ESCAPE, kModCtrl, false, 0},
      {"Shift+Escape, Cancel", OnButton, false, true, true, true, VK_ESCAPE, kModShift, false, 0},
      {"Escape, Cancel, disabled", OnOther, false, true, false, true, VK_ESCAPE, 0, false, 0},
      {"Escape, Cancel, hidden", OnOther, false, true, true, false, VK_ESCAPE, 0, false, 0},
      {"Escape, no Cancel, focused", OnButton, false, false, true, true, VK_ESCAPE, 0, false, 0},
      // Default claims every dialog key that reaches it, whatever the key, modifiers or state.
      {"Escape, Default", OnOther, true, false, true, true, VK_ESCAPE, 0, true, 1},
      {"Enter, Default, not focused", OnOther, true, false, true, true, VK_RETURN, 0, true, 1},
      {"Shift+Enter, Default, focused", OnButton, true, false, true, true, VK_RETURN, kModShift, true, 1},
      {"Alt+Enter, Default, focused", OnButton, true, false, true, true, VK_RETURN, kModAlt, true, 1},
      {"Ctrl+Escape, Default and Cancel", OnOther, true, true, true, true, VK_ESCAPE, kModCtrl, true, 1},
      {"Enter, Default, disabled", OnOther, true, false, false, true, VK_RETURN, 0, true, 1},
      {"Escape, Default, hidden", OnOther, true, false, true, false, VK_ESCAPE, 0, true, 1},
      {"Ctrl+Tab, Default", OnOther, true, false, true, true, VK_TAB, kModCtrl, true, 1},
      // Tab and the arrows are the form's own; other keys are no dialog keys at all.
      {"Tab, Default", OnOther, true, false, true, true, VK_TAB, 0, false, 1},
      {"Down, Default", OnOther, true, false, true, true, VK_DOWN, 0, false, 1},
      {"letter, Default", OnOther, true, false, true, true, 'A', 0, false, -1},
      {"Space, Default", OnOther, true, false, true, true, VK_SPACE, 0, false, -1},
  };
  for (const Row& r : rows) {
    TFixture f;
    // OnNothing matches neither test, so the form is left without a focused control.
    if (r.focus == OnButton) f.b->SetFocus();
    if (r.focus == OnOther) f.other->SetFocus();
    f.b->SetDefault(r.def);
    f.b->SetCancel(r.cancel);
    // The rows that disable or hide the button focus the other control, so no focus is lost here
    // and the key still has somewhere to go.
    f.b->SetEnabled(r.enabled);
    f.b->SetVisible(r.visible);
    // Since mrOk differs from the form's initial mrNone, the modal result confirms the click
    // independently of the OnClick count.
    f.b->SetModalResult(mrOk);
    f.Reset();
    f.Down(r.key, r.mods);

    // A click does not imply a claim. Shift+Enter on the focused button leaves a Result of 0, is
    // then delivered as a key-down and clicks there.
    EXPECT_EQ(f.b->Clicks, r.clicked ? 1 : 0) << r.what;
    EXPECT_EQ(f.form->ModalResult(), r.clicked ? mrOk : mrNone) << r.what;
    if (r.result < 0) {
      EXPECT_TRUE(f.form->DialogKeyResults.empty()) << r.what;
    } else {
      // Comparing the whole vector also checks that the form was asked exactly once.
      EXPECT_EQ(f.form->DialogKeyResults, std::vector<LRESULT>{r.result}) << r.what;
    }
    // A claimed key goes no further; an unclaimed one reaches the focused control as a key-down.
    const bool delivered = r.result != 1;
    if (r.focus == OnButton) {
      // Keys with Alt arrive as system key messages, which this count leaves out: Alt+Enter on the
      // plain button is delivered and yet adds nothing to KeyDowns.
      const bool systemKey = r.mods & kModAlt;
      EXPECT_EQ(f.b->KeyDowns, delivered && !systemKey ? 1 : 0) << r.what;
    }
    if (r.focus == OnOther) {
      EXPECT_EQ(f.other->Downs.size(), delivered ? 1u : 0u) << r.what;
    }
    if (r.clicked) {
      EXPECT_EQ(f.b->FVisualState, vsNormal) << r.what;
      // The number of paints depends on the route, one when the key is claimed and two when the
      // key-down clicks, so only their presence is checked here.
      EXPECT_FALSE(f.b->Paints.empty()) << r.what;
    }
  }
}

TEST(ButtonDialogKeys, TheClaimedEnterNeverArrivesAsAKeyDownTheUnclaimedOneClicksThroughIt) {
  TFixture f;
  f.b->SetFocus();
  f.Reset();
  f.Down(VK_RETURN);
  // The release must add no second click, which the total of 1 below covers.
  f.Up(VK_RETURN);
  EXPECT_EQ(f.b->Clicks, 1);
  EXPECT_EQ(f.b->KeyDowns, 0);
  // The click paints once; no key-down paint follows.
  EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>{{vsNormal, true}}));

  f.Reset();
  f.Down(VK_RETURN, kModShift);
  // Result 0 shows that the button did not claim Enter with Shift held; the single click comes
  // from the key-down that followed.
  EXPECT_EQ(f.form->DialogKeyResults, std::vector<LRESULT>{0});
  EXPECT_EQ(f.b->KeyDowns, 1);
  EXPECT_EQ(f.b->Clicks, 1);
  // The first paint belongs to the click, the second to the key-down handler that called it.
  EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>(2, {vsNormal, true})));

  // Held down, each repeat is a dialog key of its own and clicks again.
  f.Reset();
  f.Down(VK_RETURN);
  f.Down(VK_RETURN, 0, true);
  f.Down(VK_RETURN, 0, true);
  // Three clicks from one first key-down and two repeats. Space behaves differently: its repeats
  // only repaint, and the release clicks once.
  EXPECT_EQ(f.b->Clicks, 3);
  EXPECT_EQ(f.b->KeyDowns, 0);
}

// A control inside the button that claims the dialog keys offered to it.
class TClaimingChild : public TCustomControl {
 public:
  explicit TClaimingChild(TWinControl* AParent) : TCustomControl(nullptr) { SetParent(AParent); }
  int Offers = 0;

 protected:
  void CMDialogKey(TMessage& M) override {
    ++Offers;
    // This is the answer that stops the search. It travels back through the button to the form,
    // which then delivers no key-down to the focused control.
    M.Result = 1;
  }
};

TEST(ButtonDialogKeys, AKeyTheButtonLeavesIsOfferedToItsOwnChildren) {
  TFixture f;
  auto* child = new TClaimingChild(f.b);
  // The focus lies outside the button, so the child gets the key through the form's offer to its
  // controls and not by being focused.
  f.other->SetFocus();
  f.Reset();
  f.Down(VK_ESCAPE);
  EXPECT_EQ(child->Offers, 1);
  EXPECT_EQ(f.form->DialogKeyResults, std::vector<LRESULT>{1});
  EXPECT_TRUE(f.other->Downs.empty());
  EXPECT_EQ(f.b->Clicks, 0);

  // A key the button claims itself goes no further.
  f.b->SetCancel(true);
  // Reset does not touch the child's Offers, so the count of 1 checked below is still the offer
  // from the first Escape: the second one stopped at the button.
  f.Reset();
  f.Down(VK_ESCAPE);
  EXPECT_EQ(child->Offers, 1);
  EXPECT_EQ(f.b->Clicks, 1);
}

// ---------------------------------------------------------------------------------------------------

TEST(ButtonAccelerators, TheCaptionsAcceleratorClicksAnEnabledButton) {
  struct Row {
    const char* caption;
    bool enabled, visible;
    char32_t ch;
    bool clicked;
  };
  // A doubled ampersand stands for a literal one and marks nothing. When several letters are
  // marked the last one counts, so &A&B answers to b and not to a, and a trailing ampersand marks
  // nothing. Upper and lower case are treated alike.
  const Row rows[] = {
      {"&Open", true, true, 'o', true},
      {"&Open", true, true, 'O', true},
      {"&Open", true, true, 'p', false},
      {"&Open", false, true, 'o', false},
      {"&Open", false, true, 'O', false},
      // Visibility is not asked.
      {"&Open", true, false, 'o', true},
      {"&&Open", true, true, 'o', false},
      {"&&Open", true, true, '&', false},
      {"Save && Open", true, true, 'o', false},
      {"", true, true, 'o', false},
      {"&A&B", true, true, 'a', false},
      {"&A&B", true, true, 'A', false},
      {"&A&B", true, true, 'b', true},
      {"&A&B", true, true, 'B', true},
      {"Open&", true, true, 'o', false},
      {"Open&", true, true, '&', false},
  };
  for (const Row& r : rows) {
    TFixture f;
    // The other control holds the focus, so a character nobody claims has a place to be typed and
    // shows up in Presses.
    f.other->SetFocus();
    f.b->SetCaption(r.caption);
    f.b->SetEnabled(r.enabled);
    f.b->SetVisible(r.visible);
    f.Reset();
    // Just the character is sent, with no key-down before it, so the outcome rests on the caption
    // alone.
    f.Type(r.ch);
    const std::string what = std::string(r.caption) + " " + static_cast<char>(r.ch) + (r.enabled ? "" : " disabled");
    EXPECT_EQ(f.b->Clicks, r.clicked ? 1 : 0) << what;
    // One entry in either case: the character is offered once, and the Result tells whether the
    // button took it.
    EXPECT_EQ(f.form->DialogCharResults, std::vector<LRESULT>{r.clicked ? 1 : 0}) << what;
    // A claimed character is not typed into the focused control.
    EXPECT_EQ(f.other->Presses.size(), r.clicked ? 0u : 1u) << what;
  }
}

TEST(ButtonAccelerators, AltWithTheLetterClicksOnceThoughTheCharacterFollows) {
  TFixture f;
  f.other->SetFocus();
  f.b->SetCaption("&Open");
  f.Reset();
  f.Down('O', kModAlt);
  // The platform sends the character after the Alt key-down, so the same stroke could find the
  // accelerator twice. The count after all three events has to be 1.
  f.Type('o', kModAlt);
  f.Up('O', kModAlt);
  EXPECT_EQ(f.b->Clicks, 1);
  EXPECT_TRUE(f.other->Downs.empty());
  EXPECT_TRUE(f.other->Presses.empty());

  // The focused button itself: the letter's key-down only repaints, the character clicks.
  f.b->SetFocus();
  f.Reset();
  // Starting from vsHot separates the two steps: the key-down repaints and keeps the look, and the
  // click that comes with the character returns it to vsNormal.
  f.b->FVisualState = vsHot;
  f.Down('O');
  EXPECT_EQ(f.b->Clicks, 0);
  EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>{{vsHot, true}}));
  f.Type('o');
  EXPECT_EQ(f.b->Clicks, 1);
  EXPECT_EQ(f.b->FVisualState, vsNormal);
}

// ---------------------------------------------------------------------------------------------------

TEST(ButtonClick, EveryRouteClicksOnceAndWritesTheModalResultEvenWhenItIsZero) {
  struct Row {
    const char* what;
    // Runs before Reset, so paints caused by focusing or by changing a property are not counted;
    // act holds the complete stroke, releases included, to catch a second click at its end.
    std::function<void(TFixture&)> setup;
    std::function<void(TFixture&)> act;
  };
  const std::vector<Row> rows = {
      {"Space stroke", [](TFixture& f) { f.b->SetFocus(); },
       [](TFixture& f) {
         f.Down(VK_SPACE);
         // A real Space stroke also types a character between press and release. It must neither
         // click nor disturb the press.
         f.Type(' ');
         f.Up(VK_SPACE);
       }},
      {"Enter claimed", [](TFixture& f) { f.b->SetFocus(); },
       [](TFixture& f) {
         f.Down(VK_RETURN);
         f.Up(VK_RETURN);
       }},
      {"Shift+Enter as key-down", [](TFixture& f) { f.b->SetFocus(); },
       [](TFixture& f) {
         f.Down(VK_RETURN, kModShift);
         f.Up(VK_RETURN, kModShift);
       }},
      {"Escape with Cancel", [](TFixture& f) { f.b->SetCancel(true); },
       [](TFixture& f) {
         f.Down(VK_ESCAPE);
         f.Up(VK_ESCAPE);
       }},
      {"Escape on Default", [](TFixture& f) { f.b->SetDefault(true); },
       [](TFixture& f) {
         // Nothing has the focus here and Cancel is off; Default alone makes the button claim
         // Escape.
         f.Down(VK_ESCAPE);
         f.Up(VK_ESCAPE);
       }},
      {"accelerator", [](TFixture& f) { f.b->SetCaption("&Go"); },
       [](TFixture& f) {
         f.Down('G');
         f.Type('g');
         f.Up('G');
       }},
      {"Alt+accelerator", [](TFixture& f) { f.b->SetCaption("&Go"); },
       [](TFixture& f) {
         f.Down('G', kModAlt);
         f.Type('g', kModAlt);
         f.Up('G', kModAlt);
       }},
      {"left press and release inside", [](TFixture&) {},
       [](TFixture& f) {
         f.Mouse(TBackendEventKind::MouseDown, 40, 20);
         f.Mouse(TBackendEventKind::MouseUp, 40, 20);
       }},
  };
  for (const TModalResult mine : {mrNone, mrCancel}) {
    for (const Row& r : rows) {
      TFixture f;
      r.setup(f);
      f.b->SetModalResult(mine);
      // The form always starts with a result other than the button's: mrOk when the button has
      // mrNone, mrNone when it has mrCancel. A click that skipped the write for a zero result
      // would leave mrOk behind and fail.
      f.form->SetModalResult(mine == mrNone ? mrOk : mrNone);
      f.Reset();
      r.act(f);
      EXPECT_EQ(f.b->Clicks, 1) << r.what;
      EXPECT_EQ(f.form->ModalResult(), mine) << r.what;
      // Has to hold before the snapshot is read by index, hence the assertion that ends the test.
      ASSERT_EQ(f.b->ClickSaw.size(), 1u) << r.what;
      // OnClick runs last: the result is written and the normal look painted before it.
      EXPECT_EQ(f.b->ClickSaw[0].FormResult, mine) << r.what;
      EXPECT_EQ(f.b->ClickSaw[0].State, vsNormal) << r.what;
    }
  }
}

TEST(ButtonClick, WithoutAFormItWritesNoResultAndStillPaintsAndRunsOnClick) {
  struct Row {
    const char* what;
    // Builds the button's surroundings; returns the form whose result must change, if any.
    std::function<TCustomForm*(TFixture&, TKeyButton*&)> place;
  };
  const std::vector<Row> rows = {
      {"no parent",
       [](TFixture&, TKeyButton*& b) {
         b = new TKeyButton(nullptr);
         return nullptr;
       }},
      {"in a panel that has no parent",
       [](TFixture&, TKeyButton*& b) {
         // The button has a parent here, but the chain of parents ends without reaching a form.
         auto* panel = new TCustomControl(nullptr);
         b = new TKeyButton(panel);
         return nullptr;
       }},
      {"in a panel on the form",
       [](TFixture& f, TKeyButton*& b) {
         auto* panel = new TCustomControl(nullptr);
         panel->SetParent(f.form);
         b = new TKeyButton(panel);
         return f.form;
       }},
      {"on a form inside the form: the outer one",
       [](TFixture& f, TKeyButton*& b) {
         auto* inner = new TTestForm(nullptr, 100, 100);
         inner->SetModalResult(55);
         // The search for the form goes on past the inner form to the outermost one, so f.form is
         // the one expected to change.
         inner->SetParent(f.form);
         b = new TKeyButton(inner);
         return f.form;
       }},
  };
  for (const Row& r : rows) {
    TFixture f;
    TKeyButton* b = nullptr;
    TCustomForm* written = r.place(f, b);
    // 9 makes both outcomes visible: it turns into mrNone where the button finds this form and
    // stays 9 where it does not.
    f.form->SetModalResult(9);
    b->SetModalResult(mrNone);
    b->FVisualState = vsHot;
    // Called directly, since a button without a form cannot be reached by the backend events.
    b->Click();
    EXPECT_EQ(b->Clicks, 1) << r.what;
    EXPECT_EQ(b->FVisualState, vsNormal) << r.what;
    // The new button was never reset, so a single record also shows that placing it caused no
    // direct paint.
    EXPECT_EQ(b->Paints, (std::vector<TPaintRecord>{{vsNormal, false}})) << r.what;
    EXPECT_EQ(f.form->ModalResult(), written ? mrNone : 9) << r.what;
    // These buttons hang on no form, so the test has to free them itself: it climbs to the topmost
    // parent, which is the panel or the button, and deletes that.
    if (!written) {
      TControl* top = b;
      while (top->Parent()) top = top->Parent();
      delete top;
    }
  }
}

TEST(ButtonClick, TheLinkedActionRunsLastUnlessAnOwnOnClickReplacesIt) {
  TFixture f;
  TBasicAction action(nullptr);
  std::vector<std::string> ran;
  action.OnExecute = [&](TObject*) {
    // Records the look and the result as the action finds them. State 0 is vsNormal and the result
    // is already 4, so painting and writing came first, just as with OnClick.
    ran.push_back("action state=" + std::to_string(f.b->FVisualState) +
                  " result=" + std::to_string(f.form->ModalResult()));
  };
  f.b->SetAction(&action);
  f.b->SetModalResult(4);
  f.b->FVisualState = vsHot;
  f.b->Click();
  EXPECT_EQ(ran, (std::vector<std::string>{"action state=0 result=4"}));
  EXPECT_EQ(f.b->Clicks, 0);  // linking replaced the counting OnClick
}

// ---------------------------------------------------------------------------------------------------

TEST(ButtonFocus, GainingKeepsTheLookAndPaintsTheFocusRectangleLosingReturnsToNormal) {
  for (const TButtonVisualState look : {vsNormal, vsHot, vsDown}) {
    TFixture f;
    const TPoint o = f.b->FormOrigin();
    const uint32_t focusPixel = ColorToPixel(f.b->ColorFocusRect());
    // Before the focus is gained the pixel must have another colour, otherwise finding the focus
    // colour later would prove nothing.
    ASSERT_NE(f.BackPixel(o.X + 3, o.Y + 3), focusPixel);
    f.b->FVisualState = look;
    // Neither gaining nor losing the focus may clear a pointer press under way, so the flag is set
    // here and checked after both.
    f.b->FPressed = true;

    f.b->SetFocus();
    EXPECT_TRUE(f.b->FFocused) << look;
    EXPECT_EQ(f.b->FVisualState, look);
    EXPECT_EQ(f.b->Paints, (std::vector<TPaintRecord>{{look, true}}));
    // Painted at once: the rectangle is on the back surface before any paint cycle.
    EXPECT_EQ(f.BackPixel(o.X + 3, o.Y + 3), focusPixel) << look;
    // The opposite corner, also three pixels in: with a width of 75 the last column is 74, and 75
    // - 4 gives 71.
    EXPECT_EQ(f.BackPixel(o.X + f.b->Width() - 4, o.Y + f.b->Height() - 4), focusPixel) << look;

    f.other->SetFocus();
    EXPECT_FALSE(f.b->FFocused) << look;
    EXPECT_EQ(f.b->FVisualState, vsNormal);
    EXPECT_TRUE(f.b->FPressed);
    EXPECT_EQ(f.b->Paints.back(), (TPaintRecord{vsNormal, false}));
    // One paint for gaining the focus and one for losing it, even when the look was vsNormal
    // throughout.
    EXPECT_EQ(f.b->Paints.size(), 2u);
    EXPECT_NE(f.BackPixel(o.X + 3, o.Y + 3), focusPixel) << look;
  }
}

TEST(ButtonFocus, TabMovesTheFocusBetweenButtonsAfterTheFormRecordedIt) {
  TFixture f;
  auto* b2 = new TKeyButton(f.form);
  // Moves the second button clear of the first, which ends before 85, so neither is drawn over the
  // other.
  b2->SetLeft(100);
  // Leaves the two buttons as the tab stops, so Tab from the first has to land on the second.
  f.other->SetTabStop(false);
  f.b->SetFocus();
  EXPECT_EQ(f.b->ActiveAtPaint, (std::vector<const TWinControl*>{f.b}));

  f.Down(VK_TAB);
  f.Up(VK_TAB);
  EXPECT_FALSE(f.b->FFocused);
  EXPECT_TRUE(b2->FFocused);
  // The one losing the focus already paints with the new control recorded as active.
  EXPECT_EQ(f.b->ActiveAtPaint.back(), b2);
  // A single entry: the second button painted once on gaining the focus, and by then the form
  // already named it as active.
  EXPECT_EQ(b2->ActiveAtPaint, (std::vector<const TWinControl*>{b2}));
  EXPECT_EQ(b2->Clicks + f.b->Clicks, 0);
  // Tab is handled as a dialog key by the form, so neither button receives it as a key-down.
  EXPECT_EQ(b2->KeyDowns + f.b->KeyDowns, 0);

  // Shift reverses the direction, and the returning focus is recorded before the first button
  // paints again.
  f.Down(VK_TAB, kModShift);
  EXPECT_TRUE(f.b->FFocused);
  EXPECT_FALSE(b2->FFocused);
  EXPECT_EQ(f.b->ActiveAtPaint.back(), f.b);
}

}  // namespace
