// Key routing: the form's shortcuts, help, dialog keys and accelerators first, the rest to the focused
// control, which the form hears first with KeyPreview; the tab order walk.
#include "platform/ui/core/KeyRouting.h"

#include "platform/ui/core/Forms.h"

#include <algorithm>

#include "platform/backend/VirtualKeys.h"
#include "platform/ui/core/ContextMenu.h"
#include "platform/ui/core/Seams.h"

namespace {

// Help for the control or, where it has none set, the nearest parent that has: a keyword when its help
// type is htKeyword, a context when htContext. True when the application's help handler took it.
bool RequestHelp(const TControl* Control) {
  if (Application == nullptr) return false;
  for (const TControl* c = Control; c; c = c->Parent()) {
    if (c->HelpType() == htKeyword && !c->HelpKeyword().empty()) return Application->HelpKeyword(c->HelpKeyword());
    if (c->HelpType() == htContext && c->HelpContext() != 0) return Application->HelpContext(c->HelpContext());
  }
  return false;
}

bool IsMenuShortCut(const TControl* Control, TShortCut Key) {
  if ((Key & 0xFF) == 0) return false;
  for (const TControl* c = Control; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(Key, const_cast<TControl*>(c))) return true;
  return false;
}

}  // namespace


void TCustomForm::SelectNext(bool GoForward) {
  // Every windowed control in tab order, so that the walk starts at the focused control even when that
  // is no tab stop.
  std::vector<TWinControl*> all;
  const auto collect = [&all](const TWinControl* Parent, const auto& Self) -> void {
    for (TWinControl* w : Parent->FTabList) {
      all.push_back(w);
      Self(w, Self);
    }
  };
  collect(this, collect);
  const size_t n = all.size();
  if (n == 0) return;
  const auto it = std::find(all.begin(), all.end(), FActiveControl);
  size_t at = it != all.end() ? static_cast<size_t>(it - all.begin()) : GoForward ? n - 1 : 0;
  for (size_t step = 0; step < n; ++step) {
    at = GoForward ? (at + 1) % n : (at + n - 1) % n;
    if (all[at]->TabStop() && all[at]->CanFocus()) {
      all[at]->SetFocus();
      return;
    }
  }
}

void TCustomForm::CMDialogKey(TMessage& Message) {
  const uint16_t key = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(Message.LParam));
  if (!shift.Contains(ssAlt)) {
    if (key == VK_TAB && !shift.Contains(ssCtrl)) {
      SelectNext(!shift.Contains(ssShift));
      Message.Result = 1;
      return;
    }
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
      if (FActiveControl) SelectNext(key == VK_RIGHT || key == VK_DOWN);
      Message.Result = 1;
      return;
    }
  }
  TWinControl::CMDialogKey(Message);
}

void TKeyRouter::HandleKey(const TBackendEvent& Event) {
  const bool alt = Event.Modifiers & kModAlt;
  const bool down = Event.Kind == TBackendEventKind::KeyDown;
  const int32_t keyData = KeyData(Event.Modifiers, down, Event.Repeat);
  TWinControl* focused = FForm.ActiveControl() ? FForm.ActiveControl() : &FForm;
  const uint16_t key = Event.VirtualKey;
  FKeyDownClaimed = false;
  FKeyDownTaken = false;
  if (down && !Event.Repeat) FKeysDown.set(key);
  if (!FKeysDown.test(key)) return;
  if (!down) FKeysDown.reset(key);
  if (FKeysTaken.test(key)) {
    // The press ran a menu item or asked for help: its repeats, what they type and its release are
    // part of that, not keys for the control.
    if (down) FKeyDownTaken = true;
    else FKeysTaken.reset(key);
    return;
  }
  if (IDragService* drag = Application ? Application->DragService() : nullptr; drag && drag->HandleKey(Event)) return;
  if (down && !Event.Repeat && FForm.OnShortCut) {
    bool handled = false;
    FForm.OnShortCut(&FForm, key, KeyDataToShiftState(keyData), handled);
    if (handled) {
      FKeysTaken.set(key);
      FKeyDownTaken = true;
      return;
    }
  }
  const bool noModifiers = (Event.Modifiers & (kModShift | kModCtrl | kModAlt)) == 0;
  if (down && !Event.Repeat && key == VK_F1 && noModifiers && RequestHelp(focused)) {
    FKeysTaken.set(key);
    FKeyDownTaken = true;
    return;
  }
  if (down) {
    // Keys that steer the dialog go to the form first; a claimed one goes no further.
    static constexpr uint16_t kDialogKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    if (std::find(std::begin(kDialogKeys), std::end(kDialogKeys), key) != std::end(kDialogKeys) &&
        FForm.Perform(CM_DIALOGKEY, key, keyData) != 0) {
      FKeyDownClaimed = true;
      return;
    }
    if (alt && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
      // Not every window system types a character with Alt held: offer the key's own as an accelerator.
      const uint32_t ch = key >= 'A' && key <= 'Z' && !(Event.Modifiers & kModShift) ? key + 32u : key;
      if (FForm.Perform(CM_DIALOGCHAR, ch, keyData) != 0) {
        FKeyDownClaimed = true;
        return;
      }
    }
  }
  // The shortcut of an item in the focused control's context menu, or in a parent's, runs that item.
  if (down && !Event.Repeat && IsMenuShortCut(focused, ShortCut(key, KeyDataToShiftState(keyData)))) {
    FKeysTaken.set(key);
    FKeyDownTaken = true;
    return;
  }
  const uint32_t msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  focused->Perform(msg, key, keyData);
  const bool shiftOnly = (Event.Modifiers & (kModShift | kModCtrl | kModAlt)) == kModShift;
  if (down && (key == VK_APPS || (key == VK_F10 && shiftOnly)) && focused == (FForm.ActiveControl() ? FForm.ActiveControl() : &FForm))
    focused->Perform(WM_CONTEXTMENU, 0, PointToLParam(-1, -1));
}

void TKeyRouter::HandleChar(const TBackendEvent& Event) {
  // What a claimed key-down typed is dropped, so the key acts once.
  if (FKeyDownTaken || (FKeyDownClaimed && (Event.Character < 0x20 || (Event.Modifiers & kModAlt)))) return;
  TWinControl* focused = FForm.ActiveControl() ? FForm.ActiveControl() : &FForm;
  const int32_t keyData = KeyData(Event.Modifiers, true, false);
  if ((!focused->WantsChars() || (Event.Modifiers & kModAlt)) &&
      FForm.Perform(CM_DIALOGCHAR, Event.Character, keyData) != 0)
    return;
  focused->Perform(WM_CHAR, Event.Character, keyData);
}

void TKeyRouter::WindowFocus(bool Gained) {
  // Keys held now were pressed while the focus was elsewhere, or are released there.
  FKeysDown.reset();
  FKeysTaken.reset();
  FKeyDownClaimed = false;
  FKeyDownTaken = false;
  // The focused control keeps its place; it only hears that its window lost or got the focus.
  if (TWinControl* active = FForm.ActiveControl()) active->Perform(Gained ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

// ---------------------------------------------------------------------------------------------------
// The focused control's side

namespace {

// With KeyPreview the form hears a control's key first; a handler that clears the key ends it there.
template <class TKey, class THear>
void HearKey(TWinControl* Control, TKey& Key, THear Hear) {
  TCustomForm* form = GetParentForm(Control, true);
  if (form && form != Control && form->KeyPreview()) {
    Hear(form, Key);
    if (Key == 0) return;
  }
  Hear(Control, Key);
}

}  // namespace

void TWinControl::WMKeyDown(TMessage& Message) {
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(Message.LParam));
  HearKey(this, key, [shift](TWinControl* C, uint16_t& K) { C->KeyDown(K, shift); });
}

void TWinControl::WMKeyUp(TMessage& Message) {
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(static_cast<int32_t>(Message.LParam));
  HearKey(this, key, [shift](TWinControl* C, uint16_t& K) { C->KeyUp(K, shift); });
}

// The base key handling, not a subclass's own key handler: a control that handles keys itself still
// leaves the system keys to the key events.
void TWinControl::WMSysKeyDown(TMessage& Message) { TWinControl::WMKeyDown(Message); }
void TWinControl::WMSysKeyUp(TMessage& Message) { TWinControl::WMKeyUp(Message); }

void TWinControl::WMChar(TMessage& Message) {
  char32_t ch = static_cast<char32_t>(Message.WParam);
  HearKey(this, ch, [](TWinControl* C, char32_t& K) { C->KeyPress(K); });
}
