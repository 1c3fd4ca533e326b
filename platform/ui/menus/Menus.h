// Popup menus: TMenuItem (a caption that runs OnClick, or holds sub-items) and TPopupMenu, the menu a
// control shows for its context, in a popup window of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/core/Classes.h"
#include "platform/ui/core/ContextMenu.h"
#include "platform/ui/core/ShiftState.h"

class TControl;
class TPopupMenu;
class TMenuWindow;

// The shortcut as a menu shows it beside an item: "Ctrl+O", "Shift+F10", "Del"; empty for none.
std::string ShortCutToText(TShortCut ShortCut);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  // Frees the sub-items too.
  ~TMenuItem() override;

  // "&" marks the accelerator letter ("&&" is an ampersand); "-" makes the item a separator line.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The key that runs the item from its menu's form while the menu is closed; shown beside the caption.
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool IsLine() const { return FCaption == "-"; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TMenuItem* Parent() const { return FParent; }
  int IndexOf(const TMenuItem* Item) const;
  // The item becomes a sub-item of this one; an item that has a parent already, or that holds this
  // one, raises EInvalidOperation.
  void Add(TMenuItem* Item) { Insert(Count(), Item); }
  void Insert(int Index, TMenuItem* Item);
  // Takes the item out without freeing it.
  void Remove(TMenuItem* Item);
  // Frees the sub-item at Index, or all of them.
  void Delete(int Index);
  void Clear();

  // Runs OnClick when the item is enabled.
  virtual void Click();
  TNotifyEvent OnClick;

 private:
  friend class TPopupMenu;
  // A change of what the menu shows closes it, so that no open menu window shows a stale item.
  void Changed();

  std::string FCaption;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
  TPopupMenu* FMenu = nullptr;  // set on a menu's root item only
};

class TPopupMenu : public TCustomPopupMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TMenuItem* Items() const { return FItems; }

  // Opens the menu with its top-left at the screen point (on the other side of it where the screen
  // ends). It takes the pointer and the keys until an item runs, Escape, or a press outside it.
  void Popup(int X, int Y) override;
  // Runs the enabled, visible item (inside enabled, visible items) whose shortcut this is.
  bool IsShortCut(TShortCut ShortCut, TComponent* Control) override;
  // Closes the menu without running anything.
  void CloseMenu();
  bool IsOpen() const;

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

  // The open menu's levels, the outermost first (for tests and the window system's events).
  std::vector<const TMenuWindow*> OpenWindows() const;

 private:
  TMenuItem* FItems;
  std::unique_ptr<TMenuWindow> FWindow;
};
