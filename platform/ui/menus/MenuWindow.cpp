/*
 * Shows one level of a popup menu, lays out and paints its rows, and turns pointer, touch and key
 * events into selecting, opening sub-menus and running items. Levels form a chain: each owns the
 * one opened from it and points back to its parent. The outermost level handles the events for
 * all, finding the level concerned by window id for the pointer and taking the innermost visible
 * one for keys. Rows must be laid out before a level is shown, since the window's size comes from
 * them.
 */
#include "platform/ui/menus/MenuWindow.h"

#include <algorithm>

#include "platform/backend/VirtualKeys.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/AccelPrefix.h"
#include "platform/ui/core/Application.h"
#include "platform/ui/core/PointerInfo.h"

namespace {

constexpr int kFrame = 3;        // border line and the space inside it
constexpr int kCheckGutter = 22;  // left of the caption: where a check mark goes
constexpr int kArrowGutter = 20;  // right of the caption: where a sub-menu arrow goes
constexpr int kShortCutGap = 24;  // between the caption and the shortcut
constexpr int kRowPadding = 6;
constexpr int kLineHeight = 8;
constexpr int kMinWidth = 100;

const TFont& MenuFont() {
  static const TFont font;
  return font;
}

// An item whose sub-items are all hidden counts as a plain one: it gets no arrow, and choosing it
// runs it.
bool HasSubItems(const TMenuItem* Item) {
  for (int i = 0; i < Item->Count(); ++i)
    if (Item->Items(i)->Visible()) return true;
  return false;
}

// Measures the caption without its accelerator marks: "&Open" counts as "Open" and "A&&B" as
// "A&B". A single "&" at the very end is kept.
int CaptionWidth(const std::string& Caption) {
  std::string plain;
  for (size_t i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == '&' && i + 1 < Caption.size()) ++i;
    plain += Caption[i];
  }
  return MeasureText(MenuFont(), plain).Width;
}

}  // namespace

TMenuWindow::TMenuWindow(TPopupMenu& Menu, TMenuWindow* ParentLevel)
    : TPopupWindow(TWindowKind::PopupMenu), FMenu(Menu), FParentLevel(ParentLevel) {}

// Stacks the visible items from the top. A row's right edge stays 0 until every caption is
// measured, since the widest one sets the width for all. A caption 80 wide without a shortcut
// needs 22 + 80 + 20 + 6 = 128, more than the minimum of 100, so the rows then run from 3 to 125.
void TMenuWindow::Layout() {
  FRows.clear();
  const int rowHeight = MeasureText(MenuFont(), "0").Height + kRowPadding;
  int width = kMinWidth;
  int y = kFrame;
  for (int i = 0; i < FItem->Count(); ++i) {
    TMenuItem* item = FItem->Items(i);
    if (!item->Visible()) continue;
    const int h = item->IsLine() ? kLineHeight : rowHeight;
    FRows.push_back({item, TRect{kFrame, y, 0, y + h}});
    y += h;
    if (item->IsLine()) continue;
    const std::string shortCut = ShortCutToText(item->ShortCut());
    const int shortCutWidth = shortCut.empty() ? 0 : kShortCutGap + MeasureText(MenuFont(), shortCut).Width;
    width = std::max(width, kCheckGutter + CaptionWidth(item->Caption()) + shortCutWidth + kArrowGutter + 2 * kFrame);
  }
  for (TRow& r : FRows) r.Bounds.Right = width - kFrame;
  FWidth = width;
  FHeight = y + kFrame;
}

void TMenuWindow::Open(TMenuItem* Item, TPoint At, int FlipX, int FlipY) {
  // A child still showing would belong to rows that Layout is about to replace.
  if (FChild) FChild->CloseLevel();
  FItem = Item;
  FSelected = -1;
  Layout();
  ShowAt(At, FWidth, FHeight, FlipX, FlipY);
}

// Hides the deepest level first. The child objects are kept for the next opening.
void TMenuWindow::CloseLevel() {
  if (FChild) FChild->CloseLevel();
  FSelected = -1;
  Hide();
}

TMenuItem* TMenuWindow::Selected() const {
  return FSelected >= 0 && FSelected < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(FSelected)].Item
                                                                      : nullptr;
}

TRect TMenuWindow::ItemRect(const TMenuItem* Item) const {
  for (const TRow& r : FRows)
    if (r.Item == Item) return r.Bounds;
  return {};
}

// Gives -1 for a separator line as well as for the frame, so the pointer can select neither.
int TMenuWindow::RowAt(TPoint P) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].Bounds.Contains(P) && !FRows[i].Item->IsLine()) return static_cast<int>(i);
  return -1;
}

void TMenuWindow::Select(int Row) {
  if (Row == FSelected) return;
  FSelected = Row;
  Repaint();
}

void TMenuWindow::Step(int Direction) {
  const int n = static_cast<int>(FRows.size());
  // With nothing selected, the start lies just outside the list, so that the first step down lands
  // on row 0 and the first step up on row n - 1.
  int at = FSelected >= 0 ? FSelected : Direction > 0 ? -1 : n;
  for (int k = 0; k < n; ++k) {
    // Adding n keeps the index from going negative: with 5 rows, up from row 0 gives -1 % 5 = -1,
    // then (-1 + 5) % 5 = 4. At most n steps are tried, so a menu of lines alone ends with no
    // selection, and one without rows never divides by 0.
    at = ((at + Direction) % n + n) % n;
    if (!FRows[static_cast<size_t>(at)].Item->IsLine()) {
      Select(at);
      return;
    }
  }
}

// Tells whether the selected item's sub-items are showing afterwards; HandlePointer closes an
// older child when they are not.
bool TMenuWindow::OpenChild(bool SelectFirst) {
  TMenuItem* item = Selected();
  if (!item || !item->Enabled() || !HasSubItems(item)) return false;
  if (!FChild) FChild = std::make_unique<TMenuWindow>(FMenu, this);
  // A child that already shows this item is left alone, so pointer moves within the row do not
  // reset its selection.
  if (!FChild->Visible() || FChild->FItem != item) {
    const TRect row = ItemRect(item);
    const TRect me = BoundsRect();
    // The child overlaps this level by the frame, with its first row level with the row it opens
    // from. For a level at 100, 50 that is 128 wide, the top row (Top 3) opens it at x = 228 - 3 =
    // 225 and y = 50 + 3 - 3 = 50. Where that passes the screen's right edge, the child ends at x
    // = 103 instead.
    FChild->Open(item, {me.Right - kFrame, me.Top + row.Top - kFrame}, me.Left + kFrame, me.Top + row.Bottom + kFrame);
  }
  if (SelectFirst && FChild->FSelected < 0) FChild->Step(1);
  return true;
}

void TMenuWindow::Choose(bool FromKeyboard) {
  TMenuItem* item = Selected();
  if (!item || item->IsLine()) return;
  if (HasSubItems(item)) {
    OpenChild(FromKeyboard);
    return;
  }
  if (!item->Enabled()) return;
  // Hides every level and gives up the input grab before the item runs, so its handler finds the
  // menu closed and may open another.
  FMenu.CloseMenu();
  // Last: the handler may free the menu and this window with it.
  item->Click();
}

TMenuWindow* TMenuWindow::Innermost() {
  TMenuWindow* w = this;
  while (w->FChild && w->FChild->Visible()) w = w->FChild.get();
  return w;
}

// Stops at the first hidden level, since a closed child keeps its object and must not be found.
TMenuWindow* TMenuWindow::LevelOf(uint32_t WindowId) {
  for (TMenuWindow* w = this; w && w->Visible(); w = w->FChild.get())
    if (w->WindowId() == WindowId) return w;
  return nullptr;
}

bool TMenuWindow::HandleEvent(const TBackendEvent& Event) {
  // A level below the outermost hears from the window system only what the outermost passed on.
  if (FParentLevel) return FParentLevel->HandleEvent(Event);
  // A finger chooses and closes as a press of the left button does; the lift of a finger that touched
  // before the menu opened (held still to open it) chooses nothing.
  if (TBackendEvent mouse; TouchAsLeftButton(Event, mouse)) {
    if (Event.Kind == TBackendEventKind::TouchDown) {
      FFingersDown.insert(Event.Finger);
    } else if (FFingersDown.count(Event.Finger) == 0) {
      return true;
    } else if (mouse.Kind == TBackendEventKind::MouseUp) {
      // Forgotten before HandlePointer runs: the release may choose an item whose handler frees
      // this window, and the set with it.
      FFingersDown.erase(Event.Finger);
    }
    return HandlePointer(mouse);
  }
  switch (Event.Kind) {
    case TBackendEventKind::MouseMove:
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp: return HandlePointer(Event);
    case TBackendEventKind::KeyDown: return HandleKey(Event);
    case TBackendEventKind::KeyUp: return true;
    case TBackendEventKind::Char: {
      TMenuWindow* level = Innermost();
      for (size_t i = 0; i < level->FRows.size(); ++i) {
        const TMenuItem* item = level->FRows[i].Item;
        if (!item->IsLine() && IsAccel(Event.Character, item->Caption())) {
          level->Select(static_cast<int>(i));
          // The search must end here, as the chosen item's handler may have freed the rows it
          // walks. Where two items share a letter, the first one wins.
          level->Choose(true);
          break;
        }
      }
      return true;
    }
    case TBackendEventKind::FocusOut:
      // The window system may hand the focus to the menu's own window; only a focus that left the
      // program (the user went to another one) closes the menu.
      if (Application && Application->Backend().FocusedWindowId() == 0) FMenu.CloseMenu();
      return false;
    case TBackendEventKind::Expose:
      if (TMenuWindow* level = LevelOf(Event.WindowId)) {
        level->Repaint();
        return true;
      }
      return false;
    case TBackendEventKind::CloseRequest:
    case TBackendEventKind::PointerLeftWindow: return LevelOf(Event.WindowId) != nullptr;
    default: return false;
  }
}

bool TMenuWindow::HandlePointer(const TBackendEvent& Event) {
  TMenuWindow* level = LevelOf(Event.WindowId);
  if (!level) {
    // A press anywhere else closes the menu and does nothing more; other pointer events outside it are
    // no one's while it is open.
    if (Event.Kind == TBackendEventKind::MouseDown) FMenu.CloseMenu();
    return true;
  }
  const int row = level->RowAt({Event.X, Event.Y});
  // Over the frame or a line, the selection and an open child stay as they are.
  if (row < 0) return true;
  level->Select(row);
  // Only the release chooses, so a press can slide to another row first. A press or move just
  // selects the row and opens its sub-items, or closes the child left from another row.
  if (Event.Kind == TBackendEventKind::MouseUp) {
    level->Choose(false);
  } else if (!level->OpenChild(false) && level->FChild) {
    level->FChild->CloseLevel();
  }
  return true;
}

bool TMenuWindow::HandleKey(const TBackendEvent& Event) {
  TMenuWindow* level = Innermost();
  switch (Event.VirtualKey) {
    case VK_DOWN: level->Step(1); break;
    case VK_UP: level->Step(-1); break;
    case VK_RIGHT: level->OpenChild(true); break;
    case VK_LEFT:
      // Left does nothing on the outermost level, while Escape there ends the whole menu through
      // CloseMenu, which also releases the input grab.
      if (level->FParentLevel) level->CloseLevel();
      break;
    case VK_ESCAPE:
      if (level->FParentLevel) {
        level->CloseLevel();
      } else {
        FMenu.CloseMenu();
      }
      break;
    case VK_RETURN: level->Choose(true); break;
    default: break;
  }
  return true;
}

void TMenuWindow::Paint(TCanvas& Canvas) {
  Canvas.Font()->Assign(MenuFont());
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Brush()->SetColor(clMenu);
  Canvas.FillRect(TRect{0, 0, FWidth, FHeight});
  // With a clear brush, Rectangle draws the border without covering the fill.
  Canvas.Brush()->SetStyle(bsClear);
  Canvas.Pen()->SetColor(clBtnShadow);
  Canvas.Rectangle(0, 0, FWidth, FHeight);
  for (size_t i = 0; i < FRows.size(); ++i) {
    const TMenuItem* item = FRows[i].Item;
    const TRect& r = FRows[i].Bounds;
    if (item->IsLine()) {
      // The two strokes take the middle of the row: in one from 40 to 48, the shadow lies at 43
      // and the highlight at 44.
      const int y = r.Top + r.Height() / 2 - 1;
      Canvas.Pen()->SetColor(clBtnShadow);
      Canvas.MoveTo(r.Left + 2, y);
      Canvas.LineTo(r.Right - 2, y);
      Canvas.Pen()->SetColor(clBtnHighlight);
      Canvas.MoveTo(r.Left + 2, y + 1);
      Canvas.LineTo(r.Right - 2, y + 1);
      continue;
    }
    const bool selected = static_cast<int>(i) == FSelected;
    if (selected) {
      Canvas.Brush()->SetStyle(bsSolid);
      Canvas.Brush()->SetColor(clHighlight);
      Canvas.FillRect(r);
      Canvas.Brush()->SetStyle(bsClear);
    }
    // Disabled wins over selected, so a gray item stays gray on the highlight.
    const TColor ink = !item->Enabled() ? clGrayText : selected ? clHighlightText : clMenuText;
    Canvas.Font()->SetColor(ink);
    Canvas.Pen()->SetColor(ink);
    // Caption and shortcut share this rectangle, one drawn from the left and one from the right;
    // the gap Layout reserved keeps them apart.
    TRect text{r.Left + kCheckGutter, r.Top, r.Right - kArrowGutter, r.Bottom};
    DrawText(Canvas.Handle(), item->Caption(), -1, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (const std::string shortCut = ShortCutToText(item->ShortCut()); !shortCut.empty())
      DrawText(Canvas.Handle(), shortCut, -1, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    const int mid = r.Top + r.Height() / 2;
    if (item->Checked()) {
      // A tick two pixels thick.
      for (int t = 0; t < 2; ++t) {
        Canvas.MoveTo(r.Left + 6, mid - 1 + t);
        Canvas.LineTo(r.Left + 9, mid + 2 + t);
        Canvas.LineTo(r.Left + 15, mid - 4 + t);
      }
    }
    if (HasSubItems(item)) {
      // A small triangle pointing right.
      const int x = r.Right - 12;
      // Each column starts one pixel lower and ends one higher than the last, giving spans of 7,
      // 5, 3 and 1.
      for (int k = 0; k < 4; ++k) {
        Canvas.MoveTo(x + k, mid - 3 + k);
        Canvas.LineTo(x + k, mid + 4 - k);
      }
    }
  }
}
