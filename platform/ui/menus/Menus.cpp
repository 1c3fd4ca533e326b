#include "platform/ui/menus/Menus.h"

#include <algorithm>

#include "platform/system/SysUtils.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/menus/MenuWindow.h"

// ---------------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  Changed();
  while (!FItems.empty()) delete FItems.back();
  if (FParent) FParent->Remove(this);
}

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
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EInvalidOperation("A menu item cannot hold itself.");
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
  OnClose = nullptr;
  CloseMenu();
  FItems->FMenu = nullptr;
  delete FItems;
}

void TPopupMenu::Popup(int X, int Y) {
  if (!Application) throw EInvalidOperation("A popup menu needs the application object.");
  // One menu is open at a time.
  if (auto* open = dynamic_cast<TMenuWindow*>(Application->InputGrab())) open->Menu().CloseMenu();
  if (OnPopup) OnPopup(this);
  bool any = false;
  for (int i = 0; i < FItems->Count(); ++i) any = any || FItems->Items(i)->Visible();
  if (!any) return;
  if (!FWindow) FWindow = std::make_unique<TMenuWindow>(*this, nullptr);
  FWindow->Open(FItems, {X, Y}, X, Y);
  Application->SetInputGrab(FWindow.get());
}

bool TPopupMenu::IsOpen() const { return FWindow && FWindow->Visible(); }

void TPopupMenu::CloseMenu() {
  if (!IsOpen()) return;
  // The window system may have given the keyboard to the menu; it goes back to the form, unless the
  // user took it to another program.
  bool menuHadFocus = false;
  if (Application) {
    const uint32_t focused = Application->Backend().FocusedWindowId();
    for (const TMenuWindow* w : OpenWindows()) menuHadFocus = menuHadFocus || (focused != 0 && w->WindowId() == focused);
  }
  FWindow->CloseLevel();
  if (menuHadFocus) {
    const auto* control = dynamic_cast<const TControl*>(PopupComponent());
    TCustomForm* form = control ? GetParentForm(control, true) : Application->MainForm();
    if (form && form->Window()) form->Window()->TakeFocus();
  }
  if (Application && Application->InputGrab() == FWindow.get()) Application->SetInputGrab(nullptr);
  if (OnClose) OnClose(this);
}

std::vector<const TMenuWindow*> TPopupMenu::OpenWindows() const {
  std::vector<const TMenuWindow*> out;
  for (const TMenuWindow* w = IsOpen() ? FWindow.get() : nullptr; w; w = w->Child()) out.push_back(w);
  return out;
}
