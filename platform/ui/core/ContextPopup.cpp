// A control's context: screen coordinates, its popup menu, and the context message that a right
// release or the Menu key raises.
#include <algorithm>

#include "platform/ui/core/ContextMenu.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Forms.h"
#include "platform/system/AccelPrefix.h"

TPoint TControl::ClientToScreen(TPoint P) const {
  const TPoint o = FormOrigin();
  TPoint screen{0, 0};
  if (const TCustomForm* form = GetParentForm(this, true); form && form->Window()) screen = Application->ClientOrigin(*form->Window());
  return {screen.X + o.X + P.X, screen.Y + o.Y + P.Y};
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const TPoint zero = ClientToScreen({0, 0});
  return {P.X - zero.X, P.Y - zero.Y};
}

TCustomPopupMenu::~TCustomPopupMenu() {
  for (TControl* c : std::vector<TControl*>(FClients)) c->SetPopupMenu(nullptr);
}

void TControl::SetPopupMenu(TCustomPopupMenu* Value) {
  if (Value == FPopupMenu) return;
  if (FPopupMenu) {
    auto& clients = FPopupMenu->FClients;
    clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    if (FPopupMenu->PopupComponent() == this) FPopupMenu->SetPopupComponent(nullptr);
  }
  FPopupMenu = Value;
  if (Value) Value->FClients.push_back(this);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

// LParam: the pointer on screen, or (-1, -1) when the keyboard asked. Unhandled and without a menu of
// its own, the control passes the message to its parent.
void TControl::WMContextMenu(TMessage& Message) {
  const TWMContextMenu m{Message};
  const TPoint screen{m.XPos(), m.YPos()};
  const bool fromKeys = screen.X == -1 && screen.Y == -1;
  bool handled = false;
  DoContextPopup(fromKeys ? screen : ScreenToClient(screen), handled);
  if (handled) {
    Message.Result = 1;
    return;
  }
  if (FPopupMenu && FPopupMenu->AutoPopup()) {
    const TPoint at = fromKeys ? ClientToScreen({0, 0}) : screen;
    FPopupMenu->SetPopupComponent(this);
    FPopupMenu->Popup(at.X, at.Y);
    Message.Result = 1;
    return;
  }
  if (FParent) Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
}

TRect TControl::ScreenRect() const {
  const TCustomForm* form = GetParentForm(this, true);
  if (form == nullptr || form->Window() == nullptr || Application == nullptr) return {};
  const TPoint window = form->Window()->ClientOrigin();
  const TPoint o = FormOrigin();
  const TRect r = Application->Scale().ToDevice(Bounds(o.X, o.Y, FWidth, FHeight));
  return {window.X + r.Left, window.Y + r.Top, window.X + r.Right, window.Y + r.Bottom};
}

std::string TControl::AccessibleName() const {
  if (!FAccessibleName.empty()) return FAccessibleName;
  return ParseAccelPrefixes(Caption()).Text;
}
