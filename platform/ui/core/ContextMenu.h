// What a control's context (a right click, the Menu key) opens. The core knows only this; the menus
// implement it with a window of their own.
#pragma once

#include <vector>

#include "platform/ui/core/Classes.h"
#include "platform/ui/core/ShiftState.h"
#include "platform/ui/core/UiFwd.h"

class TCustomPopupMenu : public TComponent {
 public:
  explicit TCustomPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}
  // Unlinks the controls that still name the menu.
  ~TCustomPopupMenu() override;

  // Whether a control's context opens the menu by itself.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }
  // The control whose context opened the menu last.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

  // Opens the menu with its top-left at the screen point.
  virtual void Popup(int X, int Y) = 0;
  // A key pressed on Control, which shows this menu: true when an item of the menu ran on it (the menu's
  // PopupComponent is Control then, as if its context had opened it).
  virtual bool IsShortCut(TShortCut /*ShortCut*/, TComponent* /*Control*/) { return false; }

 private:
  friend class TControl;
  std::vector<TControl*> FClients;
  bool FAutoPopup = true;
  TComponent* FPopupComponent = nullptr;
};
