/*
 * Keeps the tree of menu items and opens, closes and searches it as a popup menu. The items hang
 * under a root item that the menu owns; the root alone points to the menu, so a change anywhere
 * climbs to it and closes the menu if it is open. An item owns its sub-items and takes itself out
 * of its parent when freed. Opening shows the tree through a chain of windows and gives the
 * outermost the application's input grab; closing hides them and gives the grab back.
 */
#include "platform/ui/menus/Menus.h"

#include <algorithm>

#include "platform/backend/VirtualKeys.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/menus/MenuWindow.h"

namespace {

// Searches depth first in menu order, so the first match wins. A hidden or disabled item shuts out
// its whole branch.
TMenuItem* FindShortCut(TMenuItem* Item, TShortCut ShortCut) {
  for (int i = 0; i < Item->Count(); ++i) {
    TMenuItem* c = Item->Items(i);
    if (!c->Visible() || !c->Enabled()) continue;
    if (c->ShortCut() == ShortCut && !c->IsLine()) return c;
    if (TMenuItem* inner = FindShortCut(c, ShortCut)) return inner;
  }
  return nullptr;
}

}  // namespace

std::string ShortCutToText(TShortCut ShortCut) {
  struct TKeyName {
    uint16_t Key;
    const char* Name;
  };
  static constexpr TKeyName kNames[] = {
      {VK_BACK, "Bksp"},  {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"},  {VK_SPACE, "Space"},
      {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"}, {VK_END, "End"},      {VK_HOME, "Home"},   {VK_LEFT, "Left"},
      {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_INSERT, "Ins"},  {VK_DELETE, "Del"},
  };
  // The low byte is the key and the modifiers are separate bits above it. Letter and digit keys
  // have their ASCII codes; VK_F1 + 9 becomes "F10".
  const uint16_t key = ShortCut & 0xFF;
  std::string name;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) name = std::string(1, static_cast<char>(key));
  else if (key >= VK_F1 && key < VK_F1 + 24) name.append("F").append(IntToStr(key - VK_F1 + 1));
  for (const TKeyName& n : kNames)
    if (n.Key == key) name = n.Name;
  // A key without a name gives no text even with modifiers, and the menu then reserves no room for
  // a shortcut.
  if (name.empty()) return "";
  std::string text;
  if (ShortCut & scCtrl) text += "Ctrl+";
  if (ShortCut & scShift) text += "Shift+";
  if (ShortCut & scAlt) text += "Alt+";
  return text + name;
}

// ---------------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// The loop ends because each freed sub-item removes itself from FItems through its parent's
// Remove.
TMenuItem::~TMenuItem() {
  // Comes first, while FParent still leads to the root: open windows hold pointers to the items
  // about to go.
  Changed();
  while (!FItems.empty()) delete FItems.back();
  if (FParent) FParent->Remove(this);
}

// Does nothing for items outside a menu, whose topmost item has no FMenu.
void TMenuItem::Changed() {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  if (root->FMenu) root->FMenu->CloseMenu();
}

void TMenuItem::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed();
}

void TMenuItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed();
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  Changed();
}

void TMenuItem::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  FShortCut = Value;
  Changed();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (Item == nullptr) throw EInvalidOperation("Cannot add no menu item.");
  if (Item->FParent) throw EInvalidOperation("The menu item \"" + Item->Caption() + "\" is in a menu already.");
  // Walks up to the root. An ancestor placed below its own descendant would form a ring, and the
  // climb in Changed would never end.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EInvalidOperation("A menu item cannot hold itself.");
  // An Index equal to Count appends. This is the last check, so a refused item leaves the tree
  // unchanged and an open menu open.
  if (Index < 0 || Index > Count()) throw EInvalidOperation("Menu index " + IntToStr(Index) + " out of bounds.");
  Changed();
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  const int i = IndexOf(Item);
  if (i < 0) return;
  Changed();
  FItems.erase(FItems.begin() + i);
  Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EInvalidOperation("Menu index " + IntToStr(Index) + " out of bounds.");
  // Nothing is erased here, because the item's destructor takes it out of the list.
  delete FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TMenuItem::Click() {
  if (!FEnabled || !OnClick) return;
  // A copy runs: the handler may free the menu, and this item and its handler with it.
  const TNotifyEvent handler = OnClick;
  handler(this);
}

// ---------------------------------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TCustomPopupMenu(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
  FComponentState.Include(csDestroying);
  // Dropped first, so that closing the menu here calls no handler with a menu being destroyed.
  OnClose = nullptr;
  CloseMenu();
  // Cut before the root is freed, since its destructor calls Changed, which would otherwise reach
  // back into this menu.
  FItems->FMenu = nullptr;
  delete FItems;
}

void TPopupMenu::Popup(int X, int Y) {
  if (!Application) throw EInvalidOperation("A popup menu needs the application object.");
  // One menu is open at a time.
  if (auto* open = dynamic_cast<TMenuWindow*>(Application->InputGrab())) open->Menu().CloseMenu();
  // Runs before the visible items are looked for, so the handler can still add, show or hide some.
  // If none is visible, nothing opens and OnClose does not run.
  if (OnPopup) OnPopup(this);
  bool any = false;
  for (int i = 0; i < FItems->Count(); ++i) any = any || FItems->Items(i)->Visible();
  if (!any) return;
  if (!FWindow) FWindow = std::make_unique<TMenuWindow>(*this, nullptr);
  // The flip point is the point itself: a menu 128 wide opened at X = 1900 on a work area ending
  // at 1920 does not fit, so it spans 1772 to 1900.
  FWindow->Open(FItems, {X, Y}, X, Y);
  Application->SetInputGrab(FWindow.get());
}

bool TPopupMenu::IsShortCut(TShortCut ShortCut, TComponent* Control) {
  TMenuItem* item = FindShortCut(FItems, ShortCut);
  if (item == nullptr) return false;
  // Set before the click, so that the handler can ask which control the shortcut came from.
  SetPopupComponent(Control);
  item->Click();
  return true;
}

bool TPopupMenu::IsOpen() const { return FWindow && FWindow->Visible(); }

void TPopupMenu::CloseMenu() {
  if (!IsOpen()) return;
  // The window system may have given the keyboard to the menu; it goes back to the form, unless the
  // user took it to another program.
  bool menuHadFocus = false;
  if (Application) {
    const uint32_t focused = Application->Backend().FocusedWindowId();
    // Asked before the levels are hidden, since OpenWindows lists visible ones only. A focused id
    // of 0 means the focus has left the program, and it is then not taken back.
    for (const TMenuWindow* w : OpenWindows()) menuHadFocus = menuHadFocus || (focused != 0 && w->WindowId() == focused);
  }
  FWindow->CloseLevel();
  if (menuHadFocus) {
    const auto* control = dynamic_cast<const TControl*>(PopupComponent());
    // Without a control to lead to a form, the main form gets the focus.
    TCustomForm* form = control ? GetParentForm(control, true) : Application->MainForm();
    if (form && form->Window()) form->Window()->TakeFocus();
  }
  if (Application && Application->InputGrab() == FWindow.get()) Application->SetInputGrab(nullptr);
  // Comes last, when IsOpen is already false and the grab released, so the handler sees a closed
  // menu.
  if (OnClose) OnClose(this);
}

std::vector<const TMenuWindow*> TPopupMenu::OpenWindows() const {
  std::vector<const TMenuWindow*> out;
  for (const TMenuWindow* w = IsOpen() ? FWindow.get() : nullptr; w; w = w->Child()) out.push_back(w);
  return out;
}
