#include "platform/ui/core/Controls.h"

#include <algorithm>

#include "platform/system/SysUtils.h"
#include "platform/ui/core/ActnList.h"
#include "platform/ui/core/Forms.h"

TCustomForm* GetParentForm(const TControl* Control, bool TopForm) {
  if (Control == nullptr) return nullptr;
  const TControl* c = Control;
  for (;;) {
    if (!TopForm)
      if (auto* f = dynamic_cast<TCustomForm*>(const_cast<TControl*>(c)); f && c != Control) return f;
    if (c->Parent() == nullptr) break;
    c = c->Parent();
  }
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

bool IsWithin(const TControl* Control, const TControl* Outer) {
  for (; Control; Control = Control->Parent())
    if (Control == Outer) return true;
  return false;
}

void InvalidateRect(HWND Window, const TRect* R, bool) {
  if (Window == nullptr) return;
  if (R == nullptr) {
    Window->Invalidate();
    return;
  }
  if (!Window->HandleAllocated()) return;
  const TPoint o = Window->FormOrigin();
  if (TCustomForm* form = GetParentForm(Window, true)) form->InvalidateRect(R->Offset(o.X, o.Y));
}

// ---------------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  FFont.OnChange = [this] {
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
  };
  FConstraints.OnChange = [this] { SetBounds(FLeft, FTop, FWidth, FHeight); };
  FMargins.OnChange = [this] {
    if (FAlign != alNone && FAlignWithMargins) RequestAlign();
  };
}

TControl::~TControl() {
  FComponentState.Include(csDestroying);
  SetAction(nullptr);
  SetPopupMenu(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

TCustomForm* TControl::ParentForm(bool TopForm) const { return GetParentForm(this, TopForm); }

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (IsWithin(AParent, this)) throw EInvalidOperation("A control cannot be its own parent.");
  if (FParent) {
    if (FVisible) InvalidateFormRect(Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight));
    LayoutChanged();
    FParent->RemoveControl(this);
  }
  FParent = AParent;
  if (FParent) {
    FParent->InsertControl(this);
    LayoutChanged();
    if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (FParentBiDiMode) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
    UpdateAnchorRules();
    Invalidate();
  }
  if (FAlign != alNone) RequestAlign();
}

void TControl::BringToFront() {
  if (!FParent) return;
  FParent->RestackControl(this, true);
  LayoutChanged();
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  FParent->RestackControl(this, false);
  LayoutChanged();
  // What lay under it now shows over it.
  if (FVisible) InvalidateFormRect(Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight));
}

int TControl::StackIndex() const {
  if (!FParent) return -1;
  for (int i = 0; i < FParent->ControlCount(); ++i)
    if (FParent->Controls(i) == this) return i;
  return -1;
}

void TControl::SetStackIndex(int Index) {
  if (!FParent || Index == StackIndex()) return;
  FParent->PlaceControl(this, Index);
  LayoutChanged();
  // Whether it went up or down, what it covers or uncovers is drawn again.
  if (FVisible) InvalidateFormRect(Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight));
}

TPoint TControl::FormOrigin() const {
  TPoint p{0, 0};
  for (const TControl* c = this; c->FParent != nullptr; c = c->FParent) {
    p.X += c->FLeft;
    p.Y += c->FTop;
  }
  return p;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(FConstraints.ConstrainWidth(AWidth), 0);
  AHeight = std::max(FConstraints.ConstrainHeight(AHeight), 0);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  const bool repaint = FParent && FVisible && HandleAllocated();
  const TRect before = Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  LayoutChanged();
  if (!FArranging) {
    UpdateAnchorRules();
    // An aligned control is where its parent puts it: a move or resize of its own is undone.
    if (FAlign != alNone && FAlign != alCustom) RequestAlign();
  }
  if (!repaint) return;
  // A small move or resize: one rectangle over both places costs less than two that overlap.
  const TRect after = Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight);
  if (before.Intersects(after)) {
    InvalidateFormRect(before.Union(after));
  } else {
    InvalidateFormRect(before);
    InvalidateFormRect(after);
  }
}

bool TControl::Showing() const {
  if (!FVisible) return false;
  if (FParent) return FParent->Showing();
  if (auto* form = dynamic_cast<const TCustomForm*>(this)) return form->Window() && form->Window()->Visible();
  return false;
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  if (!Value) InvalidateFormRect(Bounds(FormOrigin().X, FormOrigin().Y, FWidth, FHeight));
  FVisible = Value;
  LayoutChanged();
  if (FAlign != alNone) RequestAlign();
  if (Value) Invalidate();
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FText) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (Value == FParentFont) return;
  FParentFont = Value;
  if (Value && FParent) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) {
    auto& clients = FAction->FClients;
    clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
    // The handler that came with the old action goes with it.
    if (FAction->IsHandler(OnClick)) OnClick = nullptr;
  }
  FAction = Value;
  if (Value) {
    Value->FClients.push_back(this);
    // Linking hands the action's handler to the control, as its click handler.
    OnClick = Value->LinkedHandler();
  }
}

LRESULT TControl::Perform(uint32_t Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_CURSORCHANGED: CMCursorChanged(Message); break;
    case CM_BIDIMODECHANGED: CMBiDiModeChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
      FPress = {true, PointerInfoOf(Message)};
      // An automatic drag takes the press instead of the control's own handling.
      if (FDragMode == dmAutomatic && !ComponentState().Contains(csDesigning)) {
        BeginDrag(true);
        break;
      }
      WMMouseDown(Message, mbLeft);
      break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: WMMouseDown(Message, mbRight); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: WMMouseDown(Message, mbMiddle); break;
    case WM_LBUTTONUP:
      FPress.Pressed = false;
      WMMouseUp(Message, mbLeft);
      break;
    case WM_CANCELMODE: FClicked = false; break;
    case WM_RBUTTONUP: WMMouseUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMMouseUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case CM_GESTURE: CMGesture(Message); break;
    default: DefaultHandler(Message); break;
  }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::CMGesture(TMessage& Message) {
  const auto* info = reinterpret_cast<const TGestureEventInfo*>(Message.LParam);
  if (!info) return;
  bool handled = false;
  if (OnGesture) OnGesture(this, *info, handled);
  if (!handled) DoGesture(*info, handled);
  Message.Result = handled ? 1 : 0;
}

void TControl::DoGesture(const TGestureEventInfo&, bool&) {}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }
void TControl::CMVisibleChanged(TMessage&) {}
void TControl::CMTextChanged(TMessage&) { Invalidate(); }
void TControl::CMFontChanged(TMessage&) { Invalidate(); }
void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
  if (!FParentFont || !FParent) return;
  FFont.Assign(*FParent->Font());
  FParentFont = true;  // taking the parent's font is not a font of our own
}

void TControl::CMMouseEnter(TMessage& Message) {
  if (FParent) FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0 && OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage& Message) {
  if (FParent) FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
  if (Message.LParam == 0 && OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMCursorChanged(TMessage&) {
  if (TCustomForm* form = ParentForm()) form->CursorChanged(this);
}

void TControl::WMMouseDown(TMessage& Message, TMouseButton Button) {
  const TPointerInfo& p = PointerInfoOf(Message);
  if (Button == mbLeft) FClicked = true;
  MouseDown(Button, p.Shift, p.Pos.X, p.Pos.Y);
}

void TControl::WMMouseMove(TMessage& Message) {
  const TPointerInfo& p = PointerInfoOf(Message);
  MouseMove(p.Shift, p.Pos.X, p.Pos.Y);
}

void TControl::WMMouseUp(TMessage& Message, TMouseButton Button) {
  const TPointerInfo& p = PointerInfoOf(Message);
  if (Button == mbLeft && FClicked) {
    FClicked = false;
    if (p.Pos.X >= 0 && p.Pos.X < FWidth && p.Pos.Y >= 0 && p.Pos.Y < FHeight) Click();
  }
  MouseUp(Button, p.Shift, p.Pos.X, p.Pos.Y);
}

void TControl::Click() {
  if (OnClick && FAction != nullptr && !FAction->IsHandler(OnClick)) {
    OnClick(this);
  } else if (!ComponentState().Contains(csDesigning) && FAction != nullptr) {
    FAction->Execute();
  } else if (OnClick) {
    OnClick(this);
  }
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::HandleAllocated() const {
  const TCustomForm* form = GetParentForm(this, true);
  return form != nullptr && form->HandleAllocated();
}

void TControl::InvalidateFormRect(const TRect& R) const {
  TCustomForm* form = GetParentForm(this, true);
  if (form && form->HandleAllocated()) form->InvalidateRect(R);
}

void TControl::Invalidate() {
  if (!HandleAllocated()) return;
  const TPoint o = FormOrigin();
  InvalidateFormRect(Bounds(o.X, o.Y, FWidth, FHeight));
}

void TControl::LayoutChanged() {
  if (TCustomForm* form = GetParentForm(this, true)) form->LayoutChanged();
}

// ---------------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  FComponentState.Include(csDestroying);
  // Children go with their parent, the top one first.
  while (!FControls.empty()) delete FControls.back();
}

void TWinControl::InsertControl(TControl* C) {
  FControls.push_back(C);
  if (auto* w = dynamic_cast<TWinControl*>(C)) FTabList.push_back(w);
}

void TWinControl::PlaceControl(TControl* C, int Index) {
  const auto it = std::find(FControls.begin(), FControls.end(), C);
  if (it == FControls.end()) return;
  FControls.erase(it);
  const auto at = static_cast<size_t>(std::clamp(Index, 0, static_cast<int>(FControls.size())));
  FControls.insert(FControls.begin() + static_cast<std::ptrdiff_t>(at), C);
}

void TWinControl::RestackControl(TControl* C, bool Top) {
  const auto it = std::find(FControls.begin(), FControls.end(), C);
  if (it == FControls.end()) return;
  if (Top)
    std::rotate(it, it + 1, FControls.end());
  else
    std::rotate(FControls.begin(), it, it + 1);
}

void TWinControl::RemoveControl(TControl* C) {
  if (TCustomForm* form = GetParentForm(this, true)) form->ControlRemoved(C);
  FControls.erase(std::remove(FControls.begin(), FControls.end(), C), FControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), C), FTabList.end());
  LayoutChanged();
  // The space an aligned control leaves goes to the others.
  if (C->Align() != alNone && !ComponentState().Contains(csDestroying)) Realign();
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  const int at = std::clamp(Value < 0 ? static_cast<int>(list.size()) : Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + at, this);
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> out;
  for (TWinControl* w : FTabList) {
    if (w->TabStop()) out.push_back(w);
    const auto inner = w->TabList();
    out.insert(out.end(), inner.begin(), inner.end());
  }
  return out;
}

bool TWinControl::CanFocus() const {
  const TCustomForm* form = GetParentForm(this, true);
  if (form == nullptr) return false;
  for (const TControl* c = this; c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  const TCustomForm* form = GetParentForm(this, true);
  return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TCustomForm* form = GetParentForm(this, true);
  if (form == nullptr || form == this) return;
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window.");
  form->SetActiveControl(this);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); break;
    case WM_SYSKEYUP: WMSysKeyUp(Message); break;
    case CM_DIALOGKEY: CMDialogKey(Message); break;
    case CM_DIALOGCHAR: CMDialogChar(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    default: TControl::WndProc(Message); break;
  }
}

void TWinControl::CMEnabledChanged(TMessage& Message) {
  // A disabled control cannot keep the focus, nor can anything inside it.
  if (!Enabled())
    if (TCustomForm* form = GetParentForm(this, true); form && form != this) {
      if (IsWithin(form->ActiveControl(), this)) form->SetActiveControl(nullptr);
    }
  TControl::CMEnabledChanged(Message);
}

void TWinControl::CMFontChanged(TMessage& Message) {
  TControl::CMFontChanged(Message);
  for (TControl* c : FControls) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TWinControl::WMSetFocus(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// Dialog keys and characters are offered to the children in turn until one claims them.
void TWinControl::OfferToChildren(TMessage& Message) {
  for (TControl* c : FControls) {
    c->WndProc(Message);
    if (Message.Result != 0) return;
  }
}

void TWinControl::CMDialogKey(TMessage& Message) { OfferToChildren(Message); }
void TWinControl::CMDialogChar(TMessage& Message) { OfferToChildren(Message); }

void TWinControl::WMPaint(TMessage& Message) { DefaultHandler(Message); }
