// Context menus through input at the backend seam: when a control's context comes and in what order,
// which menu opens where, and how the open menu is worked by pointer and keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/VirtualKeys.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/menus/MenuWindow.h"
#include "platform/ui/menus/Menus.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;
using MB = TBackendMouseButton;
using TLog = std::vector<std::string>;

std::string Pt(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }

class TSpy : public TCustomControl {
 public:
  TSpy(TWinControl* AParent, const std::string& AName, TRect R, TLog& Log) : TCustomControl(nullptr) {
    SetName(AName);
    SetParent(AParent);
    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    SetTabStop(true);
    OnMouseDown = [&Log, AName](TObject*, TMouseButton B, TShiftState, int X, int Y) {
      Log.push_back(AName + " down " + (B == mbRight ? "R " : "L ") + Pt(X, Y));
    };
    OnMouseUp = [&Log, AName](TObject*, TMouseButton B, TShiftState, int X, int Y) {
      Log.push_back(AName + " up " + (B == mbRight ? "R " : "L ") + Pt(X, Y));
    };
    OnContextPopup = [&Log, AName](TObject*, TPoint P, bool&) { Log.push_back(AName + " context " + Pt(P.X, P.Y)); };
  }
};

// A 300 x 200 form at (100, 50) on the screen with A (20, 20, 100 x 80) and P (150, 20, 120 x 120)
// holding Q (10, 10, 40 x 40); the menu: "&Open", a line, "&Disabled" (disabled), "Su&b" holding
// "&X" and "&Y", "&Close".
struct TRig {
  TRig() {
    app.App->CreateForm(form);
    form->SetBounds(100, 50, 300, 200);
    a = new TSpy(form, "A", Bounds(20, 20, 100, 80), log);
    p = new TSpy(form, "P", Bounds(150, 20, 120, 120), log);
    q = new TSpy(p, "Q", Bounds(10, 10, 40, 40), log);
    menu = new TPopupMenu(form);
    menu->OnPopup = [this](TObject*) { log.push_back("popup"); };
    menu->OnClose = [this](TObject*) { log.push_back("close"); };
    open = Item(menu->Items(), "&Open");
    Item(menu->Items(), "-");
    disabled = Item(menu->Items(), "&Disabled");
    disabled->SetEnabled(false);
    sub = Item(menu->Items(), "Su&b");
    x = Item(sub, "&X");
    y = Item(sub, "&Y");
    closeItem = Item(menu->Items(), "&Close");
    form->Show();
    app.App->ProcessMessages();
  }

  TMenuItem* Item(TMenuItem* Parent, const std::string& Caption) {
    auto* item = new TMenuItem(form);
    item->SetCaption(Caption);
    item->OnClick = [this, Caption](TObject*) { log.push_back("run " + Caption); };
    Parent->Add(item);
    return item;
  }

  void Pointer(K Kind, int X, int Y, MB Button = MB::Left) { SendEvent(app, form, pointer.Event(Kind, X, Y, Button)); }
  void RightClick(int X, int Y) {
    Pointer(K::MouseDown, X, Y, MB::Right);
    Pointer(K::MouseUp, X, Y, MB::Right);
  }
  void Key(uint16_t Vk, uint32_t Mods = 0) {
    SendEvent(app, form, KeyEvent(K::KeyDown, Vk, Mods));
    SendEvent(app, form, KeyEvent(K::KeyUp, Vk, Mods));
  }
  void Char(char32_t C) { SendEvent(app, form, CharEvent(C)); }
  const TMenuWindow* Level(size_t I) const {
    const auto open = menu->OpenWindows();
    return I < open.size() ? open[I] : nullptr;
  }
  THeadlessWindow* WindowOf(const TPopupWindow* W) const {
    return app.Backend->Windows().at(W->WindowId() - 1);
  }
  // A pointer event on a menu level's own window, at the middle of one of its items.
  void OnItem(K Kind, const TMenuWindow* Level, const TMenuItem* Item) {
    const TRect r = Level->ItemRect(Item);
    TBackendEvent e = pointer.Event(Kind, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    e.WindowId = Level->WindowId();
    app.Backend->Post(e);
    app.App->ProcessMessages();
  }

  TLog log;  // first, so that handlers running while the form goes still find it
  THeadlessApp app;
  TTestForm* form = nullptr;
  TSpy* a = nullptr;
  TSpy* p = nullptr;
  TSpy* q = nullptr;
  TPopupMenu* menu = nullptr;
  TMenuItem *open, *disabled, *sub, *x, *y, *closeItem;
  TPointerState pointer;
};

TEST(ContextPopup, RightReleaseRunsMouseUpThenContextThenOpensTheMenuAtThePointer) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  EXPECT_EQ(rig.log, (TLog{"A down R 30,40", "A up R 30,40", "A context 30,40", "popup"}));
  ASSERT_TRUE(rig.menu->IsOpen());
  EXPECT_EQ(rig.menu->PopupComponent(), rig.a);
  const TMenuWindow* root = rig.Level(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->BoundsRect().Left, 150);
  EXPECT_EQ(root->BoundsRect().Top, 110);
  const THeadlessWindow* w = rig.WindowOf(root);
  EXPECT_EQ(w->Kind(), TWindowKind::PopupMenu);
  EXPECT_TRUE(w->Visible());
  EXPECT_GT(w->PresentCount(), 0);
}

TEST(ContextPopup, HandledKeepsTheMenuShutAndTheParentUnasked) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.form->SetPopupMenu(rig.menu);
  rig.a->OnContextPopup = [&rig](TObject*, TPoint, bool& Handled) {
    rig.log.push_back("A handles");
    Handled = true;
  };
  rig.RightClick(50, 60);
  EXPECT_EQ(rig.log, (TLog{"A down R 30,40", "A up R 30,40", "A handles"}));
  EXPECT_FALSE(rig.menu->IsOpen());
}

TEST(ContextPopup, WithoutAMenuOfItsOwnTheNearestParentsMenuOpens) {
  TRig rig;
  rig.p->SetPopupMenu(rig.menu);
  rig.RightClick(170, 40);  // Q at (10, 10), P at (20, 20)
  EXPECT_EQ(rig.log, (TLog{"Q down R 10,10", "Q up R 10,10", "Q context 10,10", "P context 20,20", "popup"}));
  EXPECT_TRUE(rig.menu->IsOpen());
  EXPECT_EQ(rig.menu->PopupComponent(), rig.p);
  // No menu anywhere up the chain: nothing opens.
  rig.menu->CloseMenu();
  rig.log.clear();
  rig.RightClick(50, 60);
  EXPECT_EQ(rig.log, (TLog{"A down R 30,40", "A up R 30,40", "A context 30,40"}));
  EXPECT_FALSE(rig.menu->IsOpen());
}

TEST(ContextPopup, MenuKeyAndShiftF10AskWithMinusOneAndOpenAtTheControl) {
  struct TRow {
    uint16_t Key;
    uint32_t Mods;
    bool Opens;
  };
  const TRow kRows[] = {{VK_APPS, 0, true}, {VK_F10, kModShift, true}, {VK_F10, 0, false}, {VK_F10, kModShift | kModCtrl, false}};
  for (const TRow& row : kRows) {
    TRig rig;
    rig.a->SetPopupMenu(rig.menu);
    rig.a->SetFocus();
    rig.Key(row.Key, row.Mods);
    SCOPED_TRACE(std::to_string(row.Key) + " " + std::to_string(row.Mods));
    EXPECT_EQ(rig.menu->IsOpen(), row.Opens);
    if (!row.Opens) continue;
    EXPECT_EQ(rig.log, (TLog{"A context -1,-1", "popup"}));
    EXPECT_EQ(rig.Level(0)->BoundsRect().Left, 120);
    EXPECT_EQ(rig.Level(0)->BoundsRect().Top, 70);
  }
}

TEST(PopupMenuKeys, ArrowsSkipLinesEnterRunsAndTheSubMenuOpensToTheRight) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  rig.Key(VK_DOWN);
  EXPECT_EQ(rig.Level(0)->Selected(), rig.open);
  rig.Key(VK_DOWN);
  EXPECT_EQ(rig.Level(0)->Selected(), rig.disabled);  // past the line
  rig.Key(VK_UP);
  rig.Key(VK_UP);
  EXPECT_EQ(rig.Level(0)->Selected(), rig.closeItem);  // round the top
  rig.Key(VK_UP);
  EXPECT_EQ(rig.Level(0)->Selected(), rig.sub);
  rig.Key(VK_RIGHT);
  ASSERT_NE(rig.Level(1), nullptr);
  EXPECT_EQ(rig.Level(1)->Selected(), rig.x);
  EXPECT_GE(rig.Level(1)->BoundsRect().Left, rig.Level(0)->BoundsRect().Right - 3);
  rig.Key(VK_DOWN);
  rig.Key(VK_LEFT);  // back to the outer level, which keeps its selection
  EXPECT_EQ(rig.Level(1), nullptr);
  EXPECT_EQ(rig.Level(0)->Selected(), rig.sub);
  rig.Key(VK_RETURN);
  rig.Key(VK_DOWN);
  EXPECT_EQ(rig.Level(1)->Selected(), rig.y);
  rig.Key(VK_RETURN);
  EXPECT_EQ(rig.log, (TLog{"close", "run &Y"}));
  EXPECT_FALSE(rig.menu->IsOpen());
  EXPECT_EQ(rig.app.App->InputGrab(), nullptr);
}

TEST(PopupMenuKeys, KeysGoToTheMenuNotTheFocusedControl) {
  TRig rig;
  std::vector<uint16_t> keys;
  rig.a->OnKeyDown = [&keys](TObject*, uint16_t& Key, TShiftState) { keys.push_back(Key); };
  rig.a->SetFocus();
  rig.a->SetPopupMenu(rig.menu);
  rig.Key(VK_APPS);
  keys.clear();
  rig.Key('K');
  rig.Key(VK_DOWN);
  rig.Key(VK_ESCAPE);
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(rig.menu->IsOpen());
  EXPECT_EQ(rig.a, rig.form->ActiveControl());  // the arrow moved the menu's selection, not the focus
  rig.Key('K');
  EXPECT_EQ(keys, (std::vector<uint16_t>{'K'}));
}

TEST(PopupMenuKeys, AcceleratorsRunOpenOrOnlySelect) {
  struct TRow {
    std::vector<char32_t> Chars;
    TLog Log;
    bool StaysOpen;
  };
  const TRow kRows[] = {
      {{'o'}, {"close", "run &Open"}, false},
      {{'C'}, {"close", "run &Close"}, false},
      {{'b', 'y'}, {"close", "run &Y"}, false},   // into the sub-menu, then its own letters
      {{'d'}, {}, true},                          // a disabled item does nothing
      {{'y'}, {}, true},                          // a sub-item's letter is not the outer level's
      {{'q'}, {}, true},
  };
  for (const TRow& row : kRows) {
    TRig rig;
    rig.a->SetPopupMenu(rig.menu);
    rig.RightClick(50, 60);
    rig.log.clear();
    for (char32_t c : row.Chars) rig.Char(c);
    SCOPED_TRACE(std::string(1, static_cast<char>(row.Chars[0])));
    EXPECT_EQ(rig.log, row.Log);
    EXPECT_EQ(rig.menu->IsOpen(), row.StaysOpen);
  }
}

TEST(PopupMenuKeys, EscapeClosesOneLevelAtATimeRunningNothing) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  rig.Char('b');
  ASSERT_NE(rig.Level(1), nullptr);
  rig.Key(VK_ESCAPE);
  EXPECT_EQ(rig.Level(1), nullptr);
  EXPECT_TRUE(rig.menu->IsOpen());
  rig.Key(VK_ESCAPE);
  EXPECT_FALSE(rig.menu->IsOpen());
  EXPECT_EQ(rig.log, (TLog{"close"}));
}

TEST(PopupMenuPointer, HoverHighlightsAndAClickRunsTheItem) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  const TMenuWindow* root = rig.Level(0);
  rig.OnItem(K::MouseMove, root, rig.open);
  EXPECT_EQ(root->Selected(), rig.open);
  // The highlight is on the screen: the item's middle row has the highlight colour at its left.
  const THeadlessWindow* w = rig.WindowOf(root);
  const TRect r = root->ItemRect(rig.open);
  EXPECT_EQ(w->ScreenPixel(r.Left + 2, (r.Top + r.Bottom) / 2), ColorToPixel(ColorToRGB(clHighlight)));
  rig.OnItem(K::MouseMove, root, rig.sub);
  ASSERT_NE(rig.Level(1), nullptr);  // hovering opens the sub-menu
  rig.OnItem(K::MouseDown, rig.Level(1), rig.x);
  EXPECT_TRUE(rig.log.empty());
  rig.OnItem(K::MouseUp, rig.Level(1), rig.x);
  EXPECT_EQ(rig.log, (TLog{"close", "run &X"}));
  EXPECT_FALSE(w->Visible());
}

TEST(PopupMenuPointer, APressOutsideClosesRunningNothingAndReachesNoControl) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  rig.Pointer(K::MouseMove, 60, 60);
  rig.Pointer(K::MouseDown, 60, 60);
  EXPECT_FALSE(rig.menu->IsOpen());
  rig.Pointer(K::MouseUp, 60, 60);
  EXPECT_EQ(rig.log, (TLog{"close", "A up L 40,40"}));
}

TEST(PopupMenuPointer, FocusGoingToTheMenuKeepsItFocusLeavingTheProgramClosesIt) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  rig.app.Backend->FocusedWindow = rig.Level(0)->WindowId();
  SendEvent(rig.app, rig.form, KeyEvent(K::FocusOut, 0));
  EXPECT_TRUE(rig.menu->IsOpen());
  // Closed while it has the keyboard, the menu hands it back to the form.
  rig.Key(VK_ESCAPE);
  EXPECT_EQ(rig.app.Backend->FocusedWindow, rig.form->Window()->Id());
  rig.RightClick(50, 60);
  rig.app.Backend->FocusedWindow = 0;
  TBackendEvent out = KeyEvent(K::FocusOut, 0);
  out.WindowId = rig.Level(0)->WindowId();
  rig.app.Backend->Post(out);
  rig.app.App->ProcessMessages();
  EXPECT_FALSE(rig.menu->IsOpen());
  EXPECT_EQ(rig.app.Backend->FocusedWindow, 0u);  // the user's choice stands
  EXPECT_EQ(rig.log, (TLog{"close", "A down R 30,40", "A up R 30,40", "A context 30,40", "popup", "close"}));
}

TEST(PopupMenuPointer, ADisabledItemIsGreyAndAClickOnItDoesNothing) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  rig.log.clear();
  const TMenuWindow* root = rig.Level(0);
  const THeadlessWindow* w = rig.WindowOf(root);
  // The darkest pixel of each caption: black ink for an enabled item, grey for a disabled one.
  const auto darkest = [&](const TMenuItem* Item) {
    const TRect r = root->ItemRect(Item);
    int dark = 255;
    for (int py = r.Top; py < r.Bottom; ++py)
      for (int px = r.Left + 20; px < r.Right - 20; ++px) dark = std::min<int>(dark, w->ScreenPixel(px, py) & 0xFF);
    return dark;
  };
  EXPECT_LT(darkest(rig.open), 0x30);
  const int grey = darkest(rig.disabled);
  EXPECT_GE(grey, 0x60);
  EXPECT_LT(grey, 0xC0);  // there is a caption at all
  rig.OnItem(K::MouseDown, root, rig.disabled);
  rig.OnItem(K::MouseUp, root, rig.disabled);
  rig.Key(VK_RETURN);
  EXPECT_TRUE(rig.log.empty());
  EXPECT_TRUE(rig.menu->IsOpen());
}

TEST(PopupMenuPointer, HiddenItemsAreLeftOutAndCheckedOnesCarryATick) {
  TRig rig;
  rig.closeItem->SetVisible(false);
  rig.open->SetChecked(true);
  rig.menu->Popup(10, 10);
  rig.log.clear();
  const TMenuWindow* root = rig.Level(0);
  EXPECT_TRUE(root->ItemRect(rig.closeItem).IsEmpty());
  rig.Char('c');
  EXPECT_TRUE(rig.menu->IsOpen());
  EXPECT_TRUE(rig.log.empty());
  // The tick lies in the gutter left of the caption; an unchecked item leaves the gutter plain.
  const THeadlessWindow* w = rig.WindowOf(root);
  const auto inkInGutter = [&](const TMenuItem* Item) {
    const TRect r = root->ItemRect(Item);
    int ink = 0;
    for (int py = r.Top; py < r.Bottom; ++py)
      for (int px = r.Left; px < r.Left + 18; ++px) ink += (w->ScreenPixel(px, py) & 0xFF) < 0x40;
    return ink;
  };
  EXPECT_GT(inkInGutter(rig.open), 6);
  EXPECT_EQ(inkInGutter(rig.sub), 0);
}

TEST(PopupMenuPlacement, StaysOnTheScreenFlippingAtTheEdges) {
  struct TRow {
    TPoint At;
    TPoint Expected;
  };
  const TRect work{0, 0, 1000, 800};
  // A 200 x 100 popup.
  const TRow kRows[] = {
      {{10, 10}, {10, 10}},      // fits
      {{900, 10}, {700, 10}},    // right edge: ends at the point
      {{10, 750}, {10, 650}},    // bottom edge: ends at the point
      {{950, 780}, {750, 680}},  // both
      {{150, 50}, {150, 50}},
      {{-50, -20}, {0, 0}},      // off the top-left: pushed inside
  };
  for (const TRow& row : kRows) {
    const TPoint p = PlacePopup(work, row.At, 200, 100, row.At.X, row.At.Y);
    EXPECT_EQ(p, row.Expected) << row.At.X << "," << row.At.Y;
  }
  // Wider than the screen: the left edge shows.
  EXPECT_EQ(PlacePopup(work, {500, 10}, 1200, 100, 500, 10).X, 0);
  // A sub-menu that does not fit on the right goes to the left of its parent level.
  EXPECT_EQ(PlacePopup(work, {950, 10}, 200, 100, 800, 10).X, 600);
}

TEST(PopupMenuPlacement, AMenuOpenedInTheCornerIsWhollyOnTheScreen) {
  TRig rig;
  rig.app.Backend->Screen = TRect{0, 0, 400, 300};
  rig.menu->Popup(395, 295);
  const TRect b = rig.Level(0)->BoundsRect();
  EXPECT_LE(b.Right, 395);
  EXPECT_LE(b.Bottom, 295);
  EXPECT_GE(b.Left, 0);
  EXPECT_GE(b.Top, 0);
}

TEST(PopupMenuItems, RefusesSecondParentsAndCyclesAndClosesWhenChanged) {
  TRig rig;
  auto* loose = new TMenuItem(rig.form);
  EXPECT_THROW(rig.sub->Add(rig.open), EInvalidOperation);
  EXPECT_THROW(rig.x->Add(rig.sub), EInvalidOperation);
  EXPECT_THROW(rig.sub->Insert(7, loose), EInvalidOperation);
  rig.sub->Add(loose);
  EXPECT_EQ(rig.sub->Count(), 3);
  rig.menu->Popup(10, 10);
  ASSERT_TRUE(rig.menu->IsOpen());
  delete loose;  // what the open menu shows went: it closes rather than show a freed item
  EXPECT_FALSE(rig.menu->IsOpen());
  EXPECT_EQ(rig.sub->Count(), 2);
  // An item's handler may free the menu that ran it.
  rig.a->SetPopupMenu(rig.menu);
  rig.open->OnClick = [&rig](TObject*) {
    delete rig.menu;
    rig.menu = nullptr;
  };
  rig.RightClick(50, 60);
  rig.Char('o');
  ASSERT_EQ(rig.menu, nullptr);
  EXPECT_EQ(rig.a->PopupMenu(), nullptr);
  EXPECT_EQ(rig.app.App->InputGrab(), nullptr);
  rig.Key(VK_DOWN);  // keys go to the form again
  // A control keeps no menu that was freed.
  rig.menu = new TPopupMenu(rig.form);
  rig.a->SetPopupMenu(rig.menu);
  delete rig.menu;
  EXPECT_EQ(rig.a->PopupMenu(), nullptr);
}

// The session's request to end the program is no input for the menu: it closes the main form as ever.
TEST(PopupMenuClose, ATerminationRequestEndsTheProgramWhileTheMenuIsOpen) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(50, 60);
  ASSERT_TRUE(rig.menu->IsOpen());
  TBackendEvent e;
  e.Kind = K::Terminate;
  rig.app.Backend->Post(e);
  rig.app.App->ProcessMessages();
  EXPECT_TRUE(rig.app.App->Terminated());
  // Nothing of the menu ran on the way out.
  EXPECT_EQ(rig.log, (TLog{"A down R 30,40", "A up R 30,40", "A context 30,40", "popup"}));
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------------------------------
// Shortcuts: a closed menu's item runs from its key on the control that shows the menu.

TEST(MenuShortCuts, AnItemsKeyRunsItOnTheControlThatShowsTheMenuOrInsideIt) {
  TRig rig;
  rig.open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  rig.x->SetShortCut(VK_F5);
  rig.disabled->SetShortCut(ShortCut('D', TShiftState{ssCtrl}));
  rig.p->SetPopupMenu(rig.menu);
  TLog keys;
  rig.q->OnKeyDown = [&keys](TObject*, uint16_t& Key, TShiftState) { keys.push_back(std::to_string(Key)); };
  rig.q->SetFocus();
  struct Row {
    uint16_t vk;
    uint32_t mods;
    const char* ran;  // "" when no item runs and the key reaches the control
  };
  const Row rows[] = {
      {'O', kModCtrl, "run &Open"},
      {VK_F5, 0, "run &X"},  // in a sub-menu
      {'O', 0, ""},          // the key without its modifier
      {'O', kModCtrl | kModShift, ""},
      {'D', kModCtrl, ""},  // a disabled item does not run
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.vk) + " " + std::to_string(r.mods));
    rig.log.clear();
    keys.clear();
    rig.Key(r.vk, r.mods);
    EXPECT_EQ(rig.log, r.ran[0] ? TLog{r.ran} : TLog{});
    EXPECT_EQ(keys.empty(), r.ran[0] != '\0');
    EXPECT_FALSE(rig.menu->IsOpen());
  }
  // A shortcut's key is the item's alone: its repeats, release and character reach no control.
  TLog rest;
  rig.q->OnKeyUp = [&rest](TObject*, uint16_t& Key, TShiftState) { rest.push_back("up " + std::to_string(Key)); };
  rig.q->OnKeyPress = [&rest](TObject*, char32_t& Key) { rest.push_back("char " + std::to_string(Key)); };
  rig.log.clear();
  keys.clear();
  rig.x->SetShortCut(ShortCut('X', TShiftState{}));
  SendEvent(rig.app, rig.form, KeyEvent(K::KeyDown, 'X'));
  SendEvent(rig.app, rig.form, CharEvent('x'));
  SendEvent(rig.app, rig.form, KeyEvent(K::KeyDown, 'X', 0, true));
  SendEvent(rig.app, rig.form, CharEvent('x'));
  SendEvent(rig.app, rig.form, KeyEvent(K::KeyUp, 'X'));
  EXPECT_EQ(rig.log, TLog{"run &X"});
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(rest.empty()) << rest.front();
  EXPECT_EQ(rig.menu->PopupComponent(), rig.p);
  // The next press of another key is the control's again.
  rig.Key('Q');
  EXPECT_EQ(keys, TLog{std::to_string('Q')});
  EXPECT_EQ(rest, TLog{"up " + std::to_string('Q')});
  // A control with no such menu around it: the key is just a key.
  rig.a->SetFocus();
  rig.log.clear();
  rig.Key('O', kModCtrl);
  EXPECT_TRUE(rig.log.empty());
}

TEST(MenuShortCuts, TheOpenMenuShowsEachItemsShortCutBesideItsCaption) {
  TRig rig;
  rig.menu->Popup(10, 10);
  const int plain = rig.Level(0)->ItemRect(rig.open).Width();
  rig.menu->CloseMenu();
  rig.open->SetShortCut(ShortCut('O', TShiftState{ssCtrl, ssShift}));
  rig.menu->Popup(10, 10);
  // Room is made for it.
  EXPECT_GT(rig.Level(0)->ItemRect(rig.open).Width(), plain);
  struct Row {
    TShortCut shortCut;
    const char* text;
  };
  const Row rows[] = {
      {ShortCut('O', TShiftState{ssCtrl}), "Ctrl+O"},
      {ShortCut('7', TShiftState{ssAlt}), "Alt+7"},
      {ShortCut(VK_F10, TShiftState{ssShift}), "Shift+F10"},
      {ShortCut(VK_DELETE, TShiftState{}), "Del"},
      {ShortCut(VK_RETURN, TShiftState{ssCtrl, ssShift, ssAlt}), "Ctrl+Shift+Alt+Enter"},
      {0, ""},
      {0x00BA, ""},  // a key with no name of its own is not shown
  };
  for (const Row& r : rows) EXPECT_EQ(ShortCutToText(r.shortCut), r.text) << r.shortCut;
}

}  // namespace

namespace {

// A finger held still on a control opens its menu; that finger's lift chooses nothing, a tap on an item
// runs it, and a touch outside closes the menu without reaching the control below.
TEST(PopupMenuTouch, HoldOpensTheMenuItsLiftChoosesNothingATapRunsAnItem) {
  TRig rig;
  rig.a->SetPopupMenu(rig.menu);
  auto finger = [&](K kind, int64_t id, int x, int y, uint32_t window = 0) {
    TBackendEvent e = FingerEvent(kind, id, x, y);
    e.WindowId = window ? window : rig.form->Window()->Id();
    rig.app.Backend->Post(e);
    rig.app.App->ProcessMessages();
  };
  finger(K::TouchDown, 1, 50, 60);
  rig.app.Backend->Clock += 500;
  rig.app.App->ProcessMessages();
  const TMenuWindow* root = rig.Level(0);
  ASSERT_NE(root, nullptr) << "held still, the finger opened the menu";
  const TRect open = root->ItemRect(rig.open);
  finger(K::TouchUp, 1, 50, 60, root->WindowId());
  EXPECT_NE(rig.Level(0), nullptr) << "the lift of the finger that opened it closed it";
  EXPECT_EQ(std::count(rig.log.begin(), rig.log.end(), "run &Open"), 0);
  finger(K::TouchDown, 2, (open.Left + open.Right) / 2, (open.Top + open.Bottom) / 2, root->WindowId());
  finger(K::TouchUp, 2, (open.Left + open.Right) / 2, (open.Top + open.Bottom) / 2, root->WindowId());
  EXPECT_EQ(rig.log.back(), "run &Open");
  EXPECT_EQ(rig.Level(0), nullptr);
  // Open again; a touch outside closes it and reaches no control.
  finger(K::TouchDown, 3, 50, 60);
  rig.app.Backend->Clock += 500;
  rig.app.App->ProcessMessages();
  finger(K::TouchUp, 3, 50, 60, rig.Level(0)->WindowId());
  rig.log.clear();
  finger(K::TouchDown, 4, 200, 100);
  finger(K::TouchUp, 4, 200, 100);
  EXPECT_EQ(rig.Level(0), nullptr);
  EXPECT_EQ(std::count_if(rig.log.begin(), rig.log.end(), [](const std::string& s) { return s.find("P:") == 0; }), 0)
      << "the touch reached the control below the menu";
}

}  // namespace

namespace {

// At a device scale the menu's window has the scale's pixels to each of its own, and opens at the
// pointer's device position; its items are chosen by the logical position in it.
TEST(PopupMenuPointer, AtScale2TheMenuWindowHasTwiceThePixelsAndTakesLogicalPositions) {
  TRig rig;
  rig.app.App->SetScale(TDeviceScale(2));
  rig.a->SetPopupMenu(rig.menu);
  rig.RightClick(2 * 50, 2 * 60);
  const TMenuWindow* root = rig.Level(0);
  ASSERT_NE(root, nullptr);
  const TRect logical = root->BoundsRect();
  const TRect device = rig.WindowOf(root)->Bounds();
  EXPECT_EQ(device.Width(), 2 * logical.Width());
  EXPECT_EQ(device.Height(), 2 * logical.Height());
  EXPECT_EQ(device.Left, 2 * logical.Left);
  // The form's client origin is at (100, 50) on the screen.
  EXPECT_EQ(logical.Left, 100 + 50);
  EXPECT_EQ(logical.Top, 50 + 60);
  rig.log.clear();
  const TRect r = root->ItemRect(rig.closeItem);
  TBackendEvent e = rig.pointer.Event(K::MouseDown, (r.Left + r.Right), (r.Top + r.Bottom));  // the middle, doubled
  e.WindowId = root->WindowId();
  rig.app.Backend->Post(e);
  e = rig.pointer.Event(K::MouseUp, (r.Left + r.Right), (r.Top + r.Bottom));
  e.WindowId = root->WindowId();
  rig.app.Backend->Post(e);
  rig.app.App->ProcessMessages();
  EXPECT_EQ(rig.log.back(), "run &Close");
}

}  // namespace
