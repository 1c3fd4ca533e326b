// One level of an open popup menu: its items in a popup window, the selected one, and the level
// opened from it. The outermost level holds the application's input grab for the whole menu.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/ui/menus/Menus.h"
#include "platform/ui/popups/PopupWindow.h"

class TMenuWindow final : public TPopupWindow {
 public:
  TMenuWindow(TPopupMenu& Menu, TMenuWindow* ParentLevel);

  // Shows Item's visible sub-items at the screen point; FlipX/FlipY as PlacePopup takes them.
  void Open(TMenuItem* Item, TPoint At, int FlipX, int FlipY);
  // Hides this level and the ones opened from it.
  void CloseLevel();

  TPopupMenu& Menu() const { return FMenu; }
  TMenuItem* Item() const { return FItem; }
  // The selected item, or none.
  TMenuItem* Selected() const;
  const TMenuWindow* Child() const { return FChild && FChild->Visible() ? FChild.get() : nullptr; }
  // Where each shown item lies in the window, for tests and the pointer.
  TRect ItemRect(const TMenuItem* Item) const;

  bool HandleEvent(const TBackendEvent& Event) override;

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  struct TRow {
    TMenuItem* Item;
    TRect Bounds;
  };
  void Layout();
  int RowAt(TPoint P) const;
  void Select(int Row);
  // Moves the selection to the next item that is no line, forward or back, round the end.
  void Step(int Direction);
  // Opens the selected item's sub-items; SelectFirst picks their first item.
  bool OpenChild(bool SelectFirst);
  // The selected row chosen: runs it, or opens its sub-items.
  void Choose(bool FromKeyboard);
  TMenuWindow* Innermost();
  TMenuWindow* LevelOf(uint32_t WindowId);
  bool HandleKey(const TBackendEvent& Event);
  bool HandlePointer(const TBackendEvent& Event);

  TPopupMenu& FMenu;
  TMenuWindow* FParentLevel;
  std::unique_ptr<TMenuWindow> FChild;
  TMenuItem* FItem = nullptr;
  std::vector<TRow> FRows;
  int FSelected = -1;
  std::unordered_set<int64_t> FFingersDown;  // fingers that touched while the menu was open
  int FWidth = 0;
  int FHeight = 0;
};
