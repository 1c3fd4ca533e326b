#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/VirtualKeys.h"
#include "platform/system/AccelPrefix.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/ActnList.h"
#include "support/InputEvents.h"

namespace {

using TLog = std::vector<std::string>;

std::string ShiftText(TShiftState s) {
  std::string out;
  if (s.Contains(ssShift)) out += "S";
  if (s.Contains(ssCtrl)) out += "C";
  if (s.Contains(ssAlt)) out += "A";
  return out;
}

// A plain windowed control that writes what reaches it into a shared log.
class TPlain : public TCustomControl {
 public:
  TPlain(TWinControl* AParent, TLog& Log, const std::string& AName) : TCustomControl(nullptr), FLog(Log) {
    SetName(AName);
    SetTabStop(true);
    SetBounds(0, 0, 20, 20);
    SetParent(AParent);
  }
  using TControl::Click;

  bool WantsChars() const override { return Wants; }
  bool Wants = false;
  bool ClaimDialogKeys = false;
  bool ClaimDialogChars = false;

 protected:
  void Note(const std::string& What) { FLog.push_back(Name() + "." + What); }
  std::string ActiveName() const {
    const TWinControl* a = GetParentForm(this)->ActiveControl();
    return a ? a->Name() : "none";
  }
  void WMSetFocus(TMessage& M) override {
    Note("set active=" + ActiveName() + " from=" + NameOf(M.WParam));
    TCustomControl::WMSetFocus(M);
  }
  void WMKillFocus(TMessage& M) override {
    Note("kill active=" + ActiveName() + " to=" + NameOf(M.WParam));
    TCustomControl::WMKillFocus(M);
  }
  void WMKeyDown(TMessage& M) override {
    Note("WM_KEYDOWN " + std::to_string(M.WParam));
    TCustomControl::WMKeyDown(M);
  }
  void WMSysKeyDown(TMessage& M) override {
    Note("WM_SYSKEYDOWN " + std::to_string(M.WParam));
    TCustomControl::WMSysKeyDown(M);
  }
  void WMKeyUp(TMessage& M) override {
    Note("WM_KEYUP " + std::to_string(M.WParam));
    TCustomControl::WMKeyUp(M);
  }
  void WMSysKeyUp(TMessage& M) override {
    Note("WM_SYSKEYUP " + std::to_string(M.WParam));
    TCustomControl::WMSysKeyUp(M);
  }
  void WMChar(TMessage& M) override {
    Note("WM_CHAR " + std::to_string(M.WParam));
    TCustomControl::WMChar(M);
  }
  void CMDialogKey(TMessage& M) override {
    Note("CM_DIALOGKEY " + std::to_string(M.WParam));
    if (ClaimDialogKeys) M.Result = 1;
  }
  void CMDialogChar(TMessage& M) override {
    Note("CM_DIALOGCHAR " + std::to_string(M.WParam));
    if (ClaimDialogChars) M.Result = 1;
  }

 private:
  static std::string NameOf(WPARAM W) {
    const auto* c = reinterpret_cast<const TControl*>(W);
    return c ? c->Name() : "none";
  }
  TLog& FLog;
};

// The form of each test, its window made, with keys and characters typed into it through the backend.
struct TKeyFixture {
  TKeyFixture() {
    app.App->CreateForm(form);
    form->SetName("form");
    app.App->ProcessMessages();
  }
  TPlain* Add(const std::string& Name, TWinControl* Parent = nullptr) {
    return new TPlain(Parent ? Parent : form, log, Name);
  }
  void Send(TBackendEvent E) { SendEvent(app, form, E); }
  void Down(uint16_t Vk, uint32_t Mods = 0, bool Repeat = false) {
    Send(KeyEvent(TBackendEventKind::KeyDown, Vk, Mods, Repeat));
  }
  void Up(uint16_t Vk, uint32_t Mods = 0) { Send(KeyEvent(TBackendEventKind::KeyUp, Vk, Mods)); }
  void Type(char32_t Ch, uint32_t Mods = 0) { Send(CharEvent(Ch, Mods)); }
  std::string Active() const { return form->ActiveControl() ? form->ActiveControl()->Name() : "none"; }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TLog log;
};

// ---------------------------------------------------------------------------------------------------

TEST(KeyDataToShiftState, TheKeyDataCarriesEveryModifierOfItsEvent) {
  struct Row {
    uint32_t mods;
    bool down, repeat;
    const char* expected;
    bool previous, released;  // bits 30 and 31
  };
  const Row rows[] = {
      {0, true, false, "", false, false},
      {kModShift, true, false, "S", false, false},
      {kModCtrl, true, true, "C", true, false},
      {kModAlt, true, false, "A", false, false},
      {kModShift | kModCtrl, false, false, "SC", true, true},
      {kModShift | kModCtrl | kModAlt, true, false, "SCA", false, false},
  };
  for (const Row& r : rows) {
    const int32_t data = KeyData(r.mods, r.down, r.repeat);
    EXPECT_EQ(ShiftText(KeyDataToShiftState(data)), r.expected) << r.mods;
    EXPECT_EQ(data & 0xFFFF, 1) << "repeat count";
    EXPECT_EQ((data & (1 << 30)) != 0, r.previous) << r.mods;
    EXPECT_EQ((data & static_cast<int32_t>(1u << 31)) != 0, r.released) << r.mods;
  }
}

TEST(KeyDataToShiftState, NothingButTheKeyDataCounts) {
  // No application and no event: the key data alone tells, whatever was pressed before.
  ASSERT_EQ(Application, nullptr);
  EXPECT_EQ(ShiftText(KeyDataToShiftState(KF_ALTDOWN_BIT)), "A");
  EXPECT_EQ(ShiftText(KeyDataToShiftState(KF_SHIFTDOWN_BIT | KF_CTRLDOWN_BIT)), "SC");
  EXPECT_EQ(ShiftText(KeyDataToShiftState(0)), "");
  {
    TKeyFixture f;
    f.Down(VK_SHIFT, kModShift);
    // A message made without the bits has no Shift, though Shift is held.
    EXPECT_EQ(ShiftText(KeyDataToShiftState(1)), "");
  }
}

TEST(KeyDataToShiftState, AControlSeesTheModifiersOfItsOwnKey) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->SetFocus();
  std::vector<std::string> seen;
  a->OnKeyDown = [&](TObject*, uint16_t&, TShiftState s) { seen.push_back(ShiftText(s)); };
  const uint32_t mods[] = {0, kModShift, kModCtrl, kModAlt, kModShift | kModCtrl | kModAlt};
  for (uint32_t m : mods) f.Down('K', m);
  EXPECT_EQ(seen, (std::vector<std::string>{"", "S", "C", "A", "SCA"}));
}

// ---------------------------------------------------------------------------------------------------

TEST(IsAccel, FindsTheCharacterAfterTheLastSingleAmpersand) {
  struct Row {
    const char* caption;
    uint32_t ch;
    bool expected;
  };
  const Row rows[] = {
      {"&Open", 'o', true},
      {"&Open", 'O', true},
      {"&Open", 'p', false},
      {"&Open", '&', false},
      {"Op&en", 'e', true},
      {"Op&en", 'E', true},
      {"Op&en", 'o', false},
      // Only doubled ampersands: a literal ampersand, no accelerator.
      {"&&Open", 'o', false},
      {"&&Open", '&', false},
      {"A&&B", 'b', false},
      {"&&&&", '&', false},
      {"", 'o', false},
      {"", 0, false},
      {"Open", 'o', false},
      // The last single ampersand wins.
      {"&A&B", 'a', false},
      {"&A&B", 'b', true},
      {"&A&B", 'B', true},
      // A trailing ampersand marks nothing, neither alone nor after an accelerator.
      {"Open&", 'o', false},
      {"Open&", '&', false},
      {"&", '&', false},
      {"&A&", 'a', true},
      {"&&&", '&', false},
      // An odd run: a doubled pair, then a single one.
      {"&&&x", 'x', true},
      {"a&&&b", 'b', true},
      {"a&&&b", 'a', false},
      {"&&x&y", 'y', true},
      {"&&x&y", 'x', false},
      {"& x", ' ', true},
      {"&1st", '1', true},
      // Case is folded for ASCII letters only.
      {"&\xC3\xA9t\xC3\xA9", 0xE9, true},  // é
      {"&\xC3\xA9t\xC3\xA9", 0xC9, false},  // É
      {"&\xD0\x94", 0x414, true},  // Д
      {"&\xD0\x94", 0x434, false},  // д
      {"&[", '{', false},
  };
  for (const Row& r : rows) EXPECT_EQ(IsAccel(r.ch, r.caption), r.expected) << r.caption << " " << r.ch;
}

// ---------------------------------------------------------------------------------------------------

// c, a, b and the panel's p2, p1 are the tab stops that can take the focus; d is no tab stop, e is
// disabled, g hidden, and the panel itself is no tab stop.
struct TTabFixture : TKeyFixture {
  TTabFixture() {
    a = Add("a");
    b = Add("b");
    c = Add("c");
    d = Add("d");
    d->SetTabStop(false);
    e = Add("e");
    e->SetEnabled(false);
    g = Add("g");
    g->SetVisible(false);
    panel = Add("panel");
    panel->SetTabStop(false);
    panel->SetBounds(100, 0, 100, 100);
    p1 = Add("p1", panel);
    p2 = Add("p2", panel);
    c->SetTabOrder(0);
    p2->SetTabOrder(0);
  }
  TPlain *a, *b, *c, *d, *e, *g, *panel, *p1, *p2;
};

TEST(TabOrder, ReordersWithinTheParentAndClampsOutOfRangeValues) {
  TTabFixture f;
  EXPECT_EQ(f.c->TabOrder(), 0);
  EXPECT_EQ(f.a->TabOrder(), 1);
  EXPECT_EQ(f.b->TabOrder(), 2);
  EXPECT_EQ(f.panel->TabOrder(), 6);
  EXPECT_EQ(f.p2->TabOrder(), 0);
  EXPECT_EQ(f.p1->TabOrder(), 1);

  std::vector<std::string> names;
  for (TWinControl* w : f.form->TabList()) names.push_back(w->Name());
  // Tab stops only, children after their parent; whether they can take the focus is not asked here.
  EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b", "e", "g", "p2", "p1"}));

  f.a->SetTabOrder(99);
  EXPECT_EQ(f.a->TabOrder(), 6);
  f.a->SetTabOrder(-1);
  EXPECT_EQ(f.a->TabOrder(), 6);
  f.a->SetTabOrder(1);
  EXPECT_EQ(f.a->TabOrder(), 1);
  EXPECT_EQ(f.b->TabOrder(), 2);

  TLog log;
  TPlain loose(nullptr, log, "loose");
  EXPECT_EQ(loose.TabOrder(), -1);
  loose.SetTabOrder(3);  // nothing to order it in
  EXPECT_EQ(loose.TabOrder(), -1);

  // Moving to another parent takes the control out of the old order.
  f.b->SetParent(f.panel);
  EXPECT_EQ(f.b->TabOrder(), 2);
  EXPECT_EQ(f.d->TabOrder(), 2);
}

TEST(TabOrder, KeysWalkTheFocusableTabStopsAndWrap) {
  struct Row {
    const char* what;
    uint16_t key;
    uint32_t mods;
    std::vector<std::string> path;  // the focus after each press, starting on c
  };
  const std::vector<Row> rows = {
      {"Tab", VK_TAB, 0, {"a", "b", "p2", "p1", "c", "a"}},
      {"Shift+Tab", VK_TAB, kModShift, {"p1", "p2", "b", "a", "c", "p1"}},
      {"Right", VK_RIGHT, 0, {"a", "b", "p2", "p1", "c"}},
      {"Down", VK_DOWN, 0, {"a", "b", "p2", "p1", "c"}},
      {"Left", VK_LEFT, 0, {"p1", "p2", "b", "a", "c"}},
      {"Up", VK_UP, 0, {"p1", "p2", "b", "a", "c"}},
      // Ctrl+Tab and Alt+Tab are not the form's: they go on to the controls and the focused one.
      {"Ctrl+Tab", VK_TAB, kModCtrl, {"c", "c"}},
      {"Alt+Tab", VK_TAB, kModAlt, {"c", "c"}},
  };
  for (const Row& r : rows) {
    TTabFixture f;
    f.c->SetFocus();
    std::vector<std::string> path;
    for (size_t i = 0; i < r.path.size(); ++i) {
      f.Down(r.key, r.mods);
      f.Up(r.key, r.mods);
      path.push_back(f.Active());
    }
    EXPECT_EQ(path, r.path) << r.what;
  }
}

TEST(TabOrder, TheStartWithoutFocusAndFromAControlThatIsNoTabStop) {
  {
    TTabFixture f;
    f.Down(VK_TAB);
    EXPECT_EQ(f.Active(), "c");
  }
  {
    TTabFixture f;
    f.Down(VK_TAB, kModShift);
    EXPECT_EQ(f.Active(), "p1");
  }
  {
    // Arrows move an existing focus only.
    TTabFixture f;
    f.Down(VK_RIGHT);
    EXPECT_EQ(f.Active(), "none");
  }
  {
    // d sits between b and the panel in tab order: the walk goes on from there.
    TTabFixture f;
    f.d->SetFocus();
    f.Down(VK_TAB);
    EXPECT_EQ(f.Active(), "p2");
    f.d->SetFocus();
    f.Down(VK_TAB, kModShift);
    EXPECT_EQ(f.Active(), "b");
  }
  {
    // A control that lost its tab stop while focused is left for the next one.
    TTabFixture f;
    f.b->SetFocus();
    f.b->SetTabStop(false);
    f.Down(VK_TAB);
    EXPECT_EQ(f.Active(), "p2");
  }
  {
    // The only focusable tab stop keeps the focus.
    TKeyFixture f;
    TPlain* only = f.Add("only");
    only->SetFocus();
    f.log.clear();
    f.Down(VK_TAB);
    EXPECT_EQ(f.Active(), "only");
    EXPECT_TRUE(f.log.empty());
  }
}

TEST(TabOrder, TheTabKeyDownIsNotDeliveredButItsKeyUpIs) {
  TTabFixture f;
  f.c->SetFocus();
  f.log.clear();
  f.Down(VK_TAB);
  f.Up(VK_TAB);
  const TLog expected = {"c.kill active=a to=a", "a.set active=a from=c", "a.WM_KEYUP 9"};
  EXPECT_EQ(f.log, expected);
}

// ---------------------------------------------------------------------------------------------------

TEST(FocusRouting, CanFocusNeedsAFormAndEveryControlUpToItVisibleAndEnabled) {
  struct Row {
    const char* what;
    std::function<void(TKeyFixture&, TPlain* panel, TPlain* inner)> setup;
    bool expected;
  };
  const std::vector<Row> rows = {
      {"on a form that is not shown", [](TKeyFixture&, TPlain*, TPlain*) {}, true},
      {"hidden", [](TKeyFixture&, TPlain*, TPlain* i) { i->SetVisible(false); }, false},
      {"disabled", [](TKeyFixture&, TPlain*, TPlain* i) { i->SetEnabled(false); }, false},
      {"in a hidden panel", [](TKeyFixture&, TPlain* p, TPlain*) { p->SetVisible(false); }, false},
      {"in a disabled panel", [](TKeyFixture&, TPlain* p, TPlain*) { p->SetEnabled(false); }, false},
      {"the form disabled", [](TKeyFixture& f, TPlain*, TPlain*) { f.form->SetEnabled(false); }, true},
      {"without a parent", [](TKeyFixture&, TPlain*, TPlain* i) { i->SetParent(nullptr); }, false},
      {"in a panel without a form", [](TKeyFixture&, TPlain* p, TPlain*) { p->SetParent(nullptr); }, false},
  };
  for (const Row& r : rows) {
    TKeyFixture f;
    TPlain* panel = f.Add("panel");
    TPlain* inner = f.Add("inner", panel);
    r.setup(f, panel, inner);
    EXPECT_EQ(inner->CanFocus(), r.expected) << r.what;
    if (r.expected) {
      inner->SetFocus();
      EXPECT_EQ(f.form->ActiveControl(), inner) << r.what;
    } else if (inner->ParentForm() != nullptr) {
      TPlain* other = f.Add("other");
      other->SetFocus();
      EXPECT_THROW(inner->SetFocus(), EInvalidOperation) << r.what;
      EXPECT_EQ(f.form->ActiveControl(), other) << r.what;
    }
    if (inner->Parent() == nullptr) delete inner;
    if (panel->Parent() == nullptr) delete panel;
  }
}

TEST(FocusRouting, KillFocusThenSetFocusAfterTheActiveControlMoved) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  TPlain* b = f.Add("b");
  a->OnEnter = [&](TObject*) { f.log.push_back("a.OnEnter"); };
  a->OnExit = [&](TObject*) { f.log.push_back("a.OnExit active=" + f.Active()); };
  b->OnEnter = [&](TObject*) { f.log.push_back("b.OnEnter active=" + f.Active()); };
  b->OnExit = [&](TObject*) { f.log.push_back("b.OnExit"); };

  a->SetFocus();
  EXPECT_EQ(f.log, (TLog{"a.OnEnter", "a.set active=a from=none"}));
  f.log.clear();
  b->SetFocus();
  const TLog expected = {"a.OnExit active=b", "a.kill active=b to=b", "b.OnEnter active=b",
                         "b.set active=b from=a"};
  EXPECT_EQ(f.log, expected);
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(a->Focused());

  // Focusing the focused control again tells nobody.
  f.log.clear();
  b->SetFocus();
  EXPECT_TRUE(f.log.empty());

  // Disabling the focused control takes the focus away from it.
  b->SetEnabled(false);
  EXPECT_EQ(f.log, (TLog{"b.OnExit", "b.kill active=none to=none"}));
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
}

// ---------------------------------------------------------------------------------------------------

TEST(KeyEvents, APlainFocusedControlRaisesItsKeyEvents) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->SetFocus();
  a->OnKeyDown = [&](TObject* s, uint16_t& k, TShiftState sh) {
    f.log.push_back((s == a ? "down " : "down? ") + std::to_string(k) + " " + ShiftText(sh));
  };
  a->OnKeyUp = [&](TObject*, uint16_t& k, TShiftState sh) {
    f.log.push_back("up " + std::to_string(k) + " " + ShiftText(sh));
  };
  a->OnKeyPress = [&](TObject*, char32_t& k) { f.log.push_back("press " + std::to_string(k)); };
  f.log.clear();
  f.Down('A', kModShift);
  f.Down('A', kModShift, true);
  f.Type('A', kModShift);
  f.Up('A', kModShift);
  f.Down(VK_F5);
  f.Type(0x416);  // Ж: a character the keyboard typed, whatever the key
  const TLog expected = {"a.WM_KEYDOWN 65",      "down 65 S",  "a.WM_KEYDOWN 65", "down 65 S",
                         "a.CM_DIALOGCHAR 65",   "a.WM_CHAR 65", "press 65",       "a.WM_KEYUP 65",
                         "up 65 S",              "a.WM_KEYDOWN 116", "down 116 ",   "a.CM_DIALOGCHAR 1046",
                         "a.WM_CHAR 1046",       "press 1046"};
  EXPECT_EQ(f.log, expected);
}

TEST(KeyEvents, WithNothingFocusedTheFormGetsTheKeys) {
  TKeyFixture f;
  f.form->OnKeyDown = [&](TObject* s, uint16_t& k, TShiftState) {
    f.log.push_back((s == f.form ? "form down " : "? down ") + std::to_string(k));
  };
  f.form->OnKeyPress = [&](TObject*, char32_t& k) { f.log.push_back("form press " + std::to_string(k)); };
  f.Down('Q');
  f.Type('q');
  EXPECT_EQ(f.log, (TLog{"form down 81", "form press 113"}));
}

TEST(KeyEvents, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
  struct Row {
    bool preview;
    bool formSwallows;
    TLog expected;
  };
  const std::vector<Row> rows = {
      {false, false, {"a.down", "a.press", "a.up"}},
      {false, true, {"a.down", "a.press", "a.up"}},
      {true, false, {"form.down", "a.down", "form.press", "a.press", "form.up", "a.up"}},
      {true, true, {"form.down", "form.press", "form.up"}},
  };
  for (const Row& r : rows) {
    TKeyFixture f;
    TPlain* a = f.Add("a");
    a->SetFocus();
    TLog events;
    f.form->SetKeyPreview(r.preview);
    f.form->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState) {
      events.push_back("form.down");
      if (r.formSwallows) k = 0;
    };
    f.form->OnKeyUp = [&](TObject*, uint16_t& k, TShiftState) {
      events.push_back("form.up");
      if (r.formSwallows) k = 0;
    };
    f.form->OnKeyPress = [&](TObject*, char32_t& k) {
      events.push_back("form.press");
      if (r.formSwallows) k = 0;
    };
    a->OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { events.push_back("a.down"); };
    a->OnKeyUp = [&](TObject*, uint16_t&, TShiftState) { events.push_back("a.up"); };
    a->OnKeyPress = [&](TObject*, char32_t&) { events.push_back("a.press"); };
    f.Down('Z');
    f.Type('z');
    f.Up('Z');
    EXPECT_EQ(events, r.expected) << r.preview << r.formSwallows;
  }
}

// The form's shortcut handler hears a press before anything else, even a control that answers its keys
// itself; a press it takes goes nowhere, with its repeats, what it types and its release.
TEST(KeyEvents, OnShortCutHearsEveryPressFirstAndTakesWhatItHandles) {
  for (const bool takes : {false, true}) {
    SCOPED_TRACE(takes ? "taken" : "passed on");
    TKeyFixture f;
    TPlain* a = f.Add("a");
    a->SetFocus();
    f.log.clear();
    std::vector<std::string> heard;
    f.form->OnShortCut = [&](TObject*, uint16_t Key, TShiftState Shift, bool& Handled) {
      heard.push_back(std::to_string(Key) + ShiftText(Shift));
      Handled = takes;
    };
    f.Down(VK_ESCAPE, kModShift | kModCtrl);
    f.Down(VK_ESCAPE, kModShift | kModCtrl, true);  // a repeat: not heard again
    f.Type(0x1B, kModShift | kModCtrl);
    f.Up(VK_ESCAPE, kModShift | kModCtrl);
    EXPECT_EQ(heard, std::vector<std::string>{std::to_string(VK_ESCAPE) + "SC"});
    if (takes) {
      EXPECT_TRUE(f.log.empty()) << ::testing::PrintToString(f.log);
    } else {
      EXPECT_FALSE(f.log.empty());
    }
  }
}

TEST(KeyEvents, AltKeysArriveAsSystemKeysAndRaiseTheKeyEvents) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->SetFocus();
  a->OnKeyDown = [&](TObject*, uint16_t& k, TShiftState s) {
    f.log.push_back("down " + std::to_string(k) + " " + ShiftText(s));
  };
  a->OnKeyUp = [&](TObject*, uint16_t& k, TShiftState s) {
    f.log.push_back("up " + std::to_string(k) + " " + ShiftText(s));
  };
  f.log.clear();
  f.Down(VK_F4, kModAlt);
  f.Up(VK_F4, kModAlt);
  f.Down(VK_SPACE, kModAlt | kModShift);
  f.Up(VK_SPACE, kModAlt);
  // Only the system-key handler sees them: the plain key handler is not run on their way.
  const TLog expected = {"a.WM_SYSKEYDOWN 115", "down 115 A", "a.WM_SYSKEYUP 115", "up 115 A",
                         "a.WM_SYSKEYDOWN 32",  "down 32 SA", "a.WM_SYSKEYUP 32",  "up 32 A"};
  EXPECT_EQ(f.log, expected);
}

// ---------------------------------------------------------------------------------------------------

TEST(DialogKeys, OfferedKeysAreClaimedOrDeliveredToTheFocusedControl) {
  struct Row {
    const char* what;
    uint16_t key;
    uint32_t mods;
    bool offered;  // to the other controls as a dialog key
    const char* delivered;  // what reaches the focused control when nobody claims the key
  };
  const Row rows[] = {
      {"Enter", VK_RETURN, 0, true, "a.WM_KEYDOWN 13"},
      {"Shift+Enter", VK_RETURN, kModShift, true, "a.WM_KEYDOWN 13"},
      {"Alt+Enter", VK_RETURN, kModAlt, true, "a.WM_SYSKEYDOWN 13"},
      {"Escape", VK_ESCAPE, 0, true, "a.WM_KEYDOWN 27"},
      {"Ctrl+Escape", VK_ESCAPE, kModCtrl, true, "a.WM_KEYDOWN 27"},
      {"Ctrl+Tab", VK_TAB, kModCtrl, true, "a.WM_KEYDOWN 9"},
      {"Space", VK_SPACE, 0, false, "a.WM_KEYDOWN 32"},
      {"letter", 'A', 0, false, "a.WM_KEYDOWN 65"},
      {"F1", VK_F1, 0, false, "a.WM_KEYDOWN 112"},
      // The form takes Tab and the arrows itself: nobody else is asked, nothing is delivered.
      {"Tab", VK_TAB, 0, false, nullptr},
      {"Left", VK_LEFT, 0, false, nullptr},
  };
  for (bool claim : {false, true})
    for (const Row& r : rows) {
      TKeyFixture f;
      TPlain* a = f.Add("a");
      TPlain* other = f.Add("other");
      other->SetTabStop(false);
      other->ClaimDialogKeys = claim;
      a->SetFocus();
      f.log.clear();
      f.Down(r.key, r.mods);
      TLog expected;
      if (r.offered) {
        expected.push_back("a.CM_DIALOGKEY " + std::to_string(r.key));
        expected.push_back("other.CM_DIALOGKEY " + std::to_string(r.key));
      }
      if (r.delivered && !(r.offered && claim)) expected.push_back(r.delivered);
      EXPECT_EQ(f.log, expected) << r.what << (claim ? " claimed" : " not claimed");
      // The key-up is never a dialog key.
      f.log.clear();
      f.Up(r.key, r.mods);
      const std::string up = r.mods & kModAlt ? "a.WM_SYSKEYUP " : "a.WM_KEYUP ";
      EXPECT_EQ(f.log, (TLog{up + std::to_string(r.key)})) << r.what;
    }
}

TEST(DialogKeys, TheFirstControlThatClaimsEndsTheOffer) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  // A container with the base handling passes the offer on to its children in turn.
  auto* panel = new TCustomControl(nullptr);
  panel->SetParent(f.form);
  f.Add("i1", panel);
  TPlain* i2 = f.Add("i2", panel);
  f.Add("i3", panel);
  f.Add("c");
  a->SetFocus();

  i2->ClaimDialogKeys = true;
  f.log.clear();
  f.Down(VK_ESCAPE);
  EXPECT_EQ(f.log, (TLog{"a.CM_DIALOGKEY 27", "i1.CM_DIALOGKEY 27", "i2.CM_DIALOGKEY 27"}));

  i2->ClaimDialogKeys = false;
  f.log.clear();
  f.Down(VK_ESCAPE);
  const TLog expected = {"a.CM_DIALOGKEY 27", "i1.CM_DIALOGKEY 27", "i2.CM_DIALOGKEY 27",
                         "i3.CM_DIALOGKEY 27", "c.CM_DIALOGKEY 27", "a.WM_KEYDOWN 27"};
  EXPECT_EQ(f.log, expected);
}

// ---------------------------------------------------------------------------------------------------

TEST(DialogChars, CharactersAreOfferedUnlessTheFocusedControlTakesThem) {
  struct Row {
    const char* what;
    bool wants;
    uint32_t mods;
    bool claim;
    TLog expected;
  };
  const std::vector<Row> rows = {
      {"offered, not claimed", false, 0, false, {"a.CM_DIALOGCHAR 120", "b.CM_DIALOGCHAR 120", "a.WM_CHAR 120"}},
      {"offered and claimed", false, 0, true, {"a.CM_DIALOGCHAR 120", "b.CM_DIALOGCHAR 120"}},
      {"the control's own input", true, 0, true, {"a.WM_CHAR 120"}},
      {"with Alt always offered", true, kModAlt, true, {"a.CM_DIALOGCHAR 120", "b.CM_DIALOGCHAR 120"}},
  };
  for (const Row& r : rows) {
    TKeyFixture f;
    TPlain* a = f.Add("a");
    TPlain* b = f.Add("b");
    a->Wants = r.wants;
    b->ClaimDialogChars = r.claim;
    a->SetFocus();
    f.log.clear();
    f.Type('x', r.mods);
    EXPECT_EQ(f.log, r.expected) << r.what;
  }
}

TEST(DialogChars, AltWithALetterOrDigitOffersItsCharacterAtTheKeyDown) {
  struct Row {
    const char* what;
    uint16_t key;
    uint32_t mods;
    int offered;  // the character offered, or -1
  };
  const Row rows[] = {
      {"Alt+O", 'O', kModAlt, 'o'},
      {"Shift+Alt+O", 'O', kModAlt | kModShift, 'O'},
      {"Alt+5", '5', kModAlt, '5'},
      {"Alt+F1", VK_F1, kModAlt, -1},
      {"O alone", 'O', 0, -1},
      {"Ctrl+O", 'O', kModCtrl, -1},
  };
  for (bool claim : {false, true})
    for (const Row& r : rows) {
      TKeyFixture f;
      TPlain* a = f.Add("a");
      TPlain* b = f.Add("b");
      b->ClaimDialogChars = claim;
      a->SetFocus();
      f.log.clear();
      f.Down(r.key, r.mods);
      TLog expected;
      if (r.offered >= 0) {
        expected.push_back("a.CM_DIALOGCHAR " + std::to_string(r.offered));
        expected.push_back("b.CM_DIALOGCHAR " + std::to_string(r.offered));
      }
      if (r.offered < 0 || !claim)
        expected.push_back(std::string(r.mods & kModAlt ? "a.WM_SYSKEYDOWN " : "a.WM_KEYDOWN ") +
                           std::to_string(r.key));
      EXPECT_EQ(f.log, expected) << r.what << (claim ? " claimed" : " not claimed");
    }
}

TEST(DialogChars, AKeyDownThatWasClaimedTypesNothing) {
  // A backend may still report the character the claimed key would have typed; it must not be
  // offered a second time nor delivered.
  TKeyFixture f;
  TPlain* a = f.Add("a");
  TPlain* b = f.Add("b");
  b->ClaimDialogChars = true;
  b->ClaimDialogKeys = true;
  a->SetFocus();
  f.log.clear();
  f.Down('O', kModAlt);
  f.Type('o', kModAlt);
  f.Up('O', kModAlt);
  EXPECT_EQ(f.log, (TLog{"a.CM_DIALOGCHAR 111", "b.CM_DIALOGCHAR 111", "a.WM_SYSKEYUP 79"}));

  f.log.clear();
  f.Down(VK_RETURN);
  f.Type('\r');
  f.Up(VK_RETURN);
  EXPECT_EQ(f.log, (TLog{"a.CM_DIALOGKEY 13", "b.CM_DIALOGKEY 13", "a.WM_KEYUP 13"}));

  // The next key types again.
  f.log.clear();
  b->ClaimDialogChars = false;
  f.Down('P');
  f.Type('p');
  EXPECT_EQ(f.log, (TLog{"a.WM_KEYDOWN 80", "a.CM_DIALOGCHAR 112", "b.CM_DIALOGCHAR 112", "a.WM_CHAR 112"}));
}

// ---------------------------------------------------------------------------------------------------

TEST(BaseClick, OnClickOrTheLinkedActionByTheirIdentityAndTheDesignState) {
  struct Row {
    const char* what;
    bool link;          // an action is linked (its handler becomes OnClick)
    int onClick;        // 0 leave as linking set it, 1 own handler written after linking, 2 cleared
    bool designing;
    const char* expected;  // which handler ran, and with which sender
  };
  const Row rows[] = {
      {"nothing", false, 0, false, ""},
      {"OnClick only", false, 1, false, "own(control)"},
      {"linked action", true, 0, false, "execute(action)"},
      {"linked action, own OnClick", true, 1, false, "own(control)"},
      {"linked action, OnClick cleared", true, 2, false, "execute(action)"},
      // In the design state the action is not executed; its handler runs only as the OnClick.
      {"designing, linked action", true, 0, true, "execute(control)"},
      {"designing, own OnClick", true, 1, true, "own(control)"},
      {"designing, OnClick cleared", true, 2, true, ""},
      {"designing, OnClick only", false, 1, true, "own(control)"},
  };
  for (const Row& r : rows) {
    THeadlessApp app;
    TLog log;
    TPlain control(nullptr, log, "control");
    TBasicAction action(nullptr);
    std::string ran;
    const auto who = [&](TObject* s) { return s == &control ? "(control)" : s == &action ? "(action)" : "(?)"; };
    action.OnExecute = [&](TObject* s) { ran += std::string("execute") + who(s); };
    if (r.link) control.SetAction(&action);
    if (r.onClick == 1) control.OnClick = [&](TObject* s) { ran += std::string("own") + who(s); };
    if (r.onClick == 2) control.OnClick = nullptr;
    control.SetDesigning(r.designing);
    control.Click();
    EXPECT_EQ(ran, r.expected) << r.what;
  }
}

TEST(BaseClick, AnActionWithoutAHandlerDoesNothing) {
  THeadlessApp app;
  TLog log;
  TPlain control(nullptr, log, "control");
  TBasicAction action(nullptr);
  control.SetAction(&action);
  EXPECT_FALSE(action.Execute());
  EXPECT_NO_THROW(control.Click());
}

// ---------------------------------------------------------------------------------------------------

TEST(WindowFocus, TheFocusedControlHearsTheWindowLoseAndRegainTheFocusAndKeepsItsPlace) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->OnEnter = [&](TObject*) { f.log.push_back("a.OnEnter"); };
  a->OnExit = [&](TObject*) { f.log.push_back("a.OnExit"); };
  a->SetFocus();
  f.log.clear();
  const auto focus = [&f](bool In) {
    TBackendEvent e;
    e.Kind = In ? TBackendEventKind::FocusIn : TBackendEventKind::FocusOut;
    f.Send(e);
  };
  focus(false);
  EXPECT_EQ(f.log, (TLog{"a.kill active=a to=none"}));
  EXPECT_EQ(f.form->ActiveControl(), a);
  focus(true);
  EXPECT_EQ(f.log, (TLog{"a.kill active=a to=none", "a.set active=a from=none"}));
  EXPECT_EQ(f.form->ActiveControl(), a);

  // With no focused control, nothing hears of it.
  f.form->SetActiveControl(nullptr);
  f.log.clear();
  focus(false);
  focus(true);
  EXPECT_EQ(f.log, TLog{});
  EXPECT_EQ(f.form->ActiveControl(), nullptr);
}

TEST(WindowFocus, KeysPressedElsewhereOrHeldWhileTheFocusWasAwayReachNoControl) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->SetFocus();
  const auto focus = [&f](bool In) {
    TBackendEvent e;
    e.Kind = In ? TBackendEventKind::FocusIn : TBackendEventKind::FocusOut;
    f.Send(e);
  };
  // Pressed in another window, released here.
  f.log.clear();
  f.Up(VK_SPACE);
  f.Down(VK_SPACE, 0, true);
  EXPECT_EQ(f.log, TLog{});

  // Pressed here, held while the focus went away and came back.
  f.Down(VK_SPACE);
  f.Down('K');
  focus(false);
  focus(true);
  f.log.clear();
  f.Down(VK_SPACE, 0, true);
  f.Up(VK_SPACE);
  f.Up('K');
  EXPECT_EQ(f.log, TLog{});

  // A fresh press after that goes through as ever, its repeats and release too.
  f.Down(VK_SPACE);
  f.Down(VK_SPACE, 0, true);
  f.Up(VK_SPACE);
  f.Up(VK_SPACE);  // a second release belongs to no press
  EXPECT_EQ(f.log, (TLog{"a.WM_KEYDOWN 32", "a.WM_KEYDOWN 32", "a.WM_KEYUP 32"}));

  // A release with the focus away: the window has none to report, but if one came it is dropped.
  f.log.clear();
  f.Down('K');
  focus(false);
  f.Up('K');
  EXPECT_EQ(f.log, (TLog{"a.WM_KEYDOWN 75", "a.kill active=a to=none"}));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------
// F1: help for the focused control, or the nearest parent that has some.

struct THelpFixture : TKeyFixture {
  THelpFixture() {
    app.App->OnHelp = [this](uint16_t Command, const std::string& Keyword, THelpContext Context, bool& Handled) {
      heard.push_back(Command == HELP_KEY ? "key " + Keyword
                                          : Command == HELP_CONTEXT ? "context " + std::to_string(Context) : "?");
      Handled = handle;
    };
  }
  std::vector<std::string> heard;
  bool handle = true;
};

TEST(Help, F1AsksForTheHelpOfTheFocusedControlOrTheNearestParentWithHelp) {
  struct Row {
    const char* what;
    std::function<void(TPlain& Outer, TPlain& Inner, TTestForm& Form)> set;
    const char* heard;  // "" when no help is asked for
  };
  const Row rows[] = {
      {"a keyword", [](TPlain&, TPlain& I, TTestForm&) { I.SetHelpKeyword("pictures"); }, "key pictures"},
      {"a context", [](TPlain&, TPlain& I, TTestForm&) { I.SetHelpContext(42); }, "context 42"},
      {"the parent's keyword", [](TPlain& O, TPlain&, TTestForm&) { O.SetHelpKeyword("board"); }, "key board"},
      {"the form's context", [](TPlain&, TPlain&, TTestForm& F) { F.SetHelpContext(7); }, "context 7"},
      {"the nearest wins",
       [](TPlain& O, TPlain& I, TTestForm&) {
         O.SetHelpKeyword("outer");
         I.SetHelpContext(3);
       },
       "context 3"},
      // A keyword stored while the type says context is not the control's help: the parent's is.
      {"only what the help type names",
       [](TPlain& O, TPlain& I, TTestForm&) {
         I.SetHelpKeyword("unused");
         I.SetHelpType(htContext);
         O.SetHelpContext(9);
       },
       "context 9"},
      {"no help anywhere", [](TPlain&, TPlain&, TTestForm&) {}, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    THelpFixture f;
    TPlain* outer = f.Add("outer");
    TPlain* inner = f.Add("inner", outer);
    r.set(*outer, *inner, *f.form);
    inner->SetFocus();
    f.log.clear();
    f.Down(VK_F1);
    f.Up(VK_F1);
    EXPECT_EQ(f.heard, r.heard[0] ? std::vector<std::string>{r.heard} : std::vector<std::string>{});
    // Help that a handler took is the key's whole effect; otherwise the key goes on as any other.
    const bool keyArrived = std::find(f.log.begin(), f.log.end(), "inner.WM_KEYDOWN 112") != f.log.end();
    const bool releaseArrived = std::find(f.log.begin(), f.log.end(), "inner.WM_KEYUP 112") != f.log.end();
    EXPECT_EQ(keyArrived, r.heard[0] == '\0');
    EXPECT_EQ(releaseArrived, r.heard[0] == '\0');
  }
}

TEST(Help, AnUnhandledRequestOrOneWithModifiersLetsTheKeyGoOn) {
  THelpFixture f;
  TPlain* a = f.Add("a");
  a->SetHelpKeyword("pictures");
  a->SetFocus();
  f.handle = false;
  f.log.clear();
  f.Down(VK_F1);
  EXPECT_EQ(f.heard, std::vector<std::string>{"key pictures"});
  EXPECT_EQ(f.log, TLog{"a.WM_KEYDOWN 112"});
  f.Up(VK_F1);
  // Shift+F1 is a key of its own, not a request for help.
  f.handle = true;
  f.heard.clear();
  f.log.clear();
  f.Down(VK_F1, kModShift);
  EXPECT_TRUE(f.heard.empty());
  EXPECT_EQ(f.log, TLog{"a.WM_KEYDOWN 112"});
}

TEST(Help, WithoutAHandlerNothingHappensButTheKey) {
  TKeyFixture f;
  TPlain* a = f.Add("a");
  a->SetHelpContext(5);
  a->SetFocus();
  f.log.clear();
  f.Down(VK_F1);
  EXPECT_EQ(f.log, TLog{"a.WM_KEYDOWN 112"});
}

}  // namespace
