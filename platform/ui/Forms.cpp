/*
 * Connects forms to their backend windows, paints their controls, routes pointer and key input to
 * them, and runs the application's message loop. An event goes from Run through
 * TApplication::HandleEvent to the form with the matching window, which turns it into messages for
 * its controls. Invalidated areas gather in FUpdateRegion; when the queue is empty, Idle has
 * PaintPending draw them into the back surface and note them in FPresentRegion, which
 * PresentPending then hands to the window. The forms reach the shared state through the global
 * Application, which must exist before a form can make its window.
 */
#include "platform/ui/Forms.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/VirtualKeys.h"
#include "platform/graphics/TextEngine.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/Dialogs.h"

// Null outside the lifetime of the TApplication, whose constructor sets it and whose destructor
// clears it; the form code tests it before use.
TApplication* Application = nullptr;

namespace {

// Computes a * b / c in double, so the product cannot overflow an int, and rounds halves away from
// zero: a font height of -11 taken from 96 to 144 gives -16.5 and so -17. A zero divisor yields
// -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner, const TFormDescription& D) : TWinControl(AOwner) {
  // A form starts hidden; Show makes it visible once its window exists.
  SetVisible(false);
  FOldCreateOrder = D.OldCreateOrder;
  // Only values the description holds are applied; for the others the form keeps what its base
  // class gave it.
  if (D.Caption) SetCaption(*D.Caption);
  if (D.Color) SetColor(*D.Color);
  TFont& font = *Font();
  if (D.Font.Charset) font.SetCharset(*D.Font.Charset);
  if (D.Font.Color) font.SetColor(*D.Font.Color);
  if (D.Font.Height) font.SetHeight(*D.Font.Height);
  if (D.Font.Name) font.SetName(*D.Font.Name);
  if (D.Font.Style) font.SetStyle(*D.Font.Style);
  font.SetPixelsPerInch(D.PixelsPerInch);
  FPixelsPerInch = D.PixelsPerInch;
  FTextHeight = D.TextHeight;

  int clientWidth = D.ClientWidth.value_or(Width());
  int clientHeight = D.ClientHeight.value_or(Height());
  // Without an application there is no screen to ask, so the form keeps the resolution of its
  // description.
  const int screen = Application ? Application->ScreenPixelsPerInch() : D.PixelsPerInch;
  if (screen != D.PixelsPerInch && D.PixelsPerInch > 0 && D.TextHeight > 0) {
    // The font follows the screen; the client area follows the font's new text height.
    font.SetHeight(MulDiv(font.Height(), screen, D.PixelsPerInch));
    font.SetPixelsPerInch(screen);
    // Measured after the font has its new height, because the client area scales by real text
    // height and not by the resolution ratio. With a described text height of 13 and a measured
    // 20, a width of 400 becomes 615, though 96 to 144 would suggest 600.
    const int textHeight = MeasureText(font, "0").Height;
    clientWidth = MulDiv(clientWidth, textHeight, D.TextHeight);
    clientHeight = MulDiv(clientHeight, textHeight, D.TextHeight);
    FPixelsPerInch = screen;
    FTextHeight = textHeight;
  }
  // Left and Top are taken as described; only the client size was scaled.
  SetBounds(D.Left.value_or(Left()), D.Top.value_or(Top()), clientWidth, clientHeight);
  if (D.OnCreate) {
    // The method pointer is copied into the closure, so the description need not outlive the
    // constructor.
    const TFormMethod handler = D.OnCreate;
    OnCreate = [this, handler](TObject* Sender) { (this->*handler)(Sender); };
  }
}

TCustomForm::~TCustomForm() {
  FComponentState.Include(csDestroying);
  // Takes the form out of the list that events and Idle go through, so neither reaches a destroyed
  // form, and clears the main form if this was it.
  if (Application) {
    auto& forms = Application->FForms;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application->FMainForm == this) Application->FMainForm = nullptr;
  }
}

// An exception from OnCreate is shown to the user and the form stays; only without an application
// does it reach the caller.
void TCustomForm::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (const std::exception& e) {
    if (Application)
      Application->HandleException(e);
    else
      throw;
  }
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Compared before the base class stores the new size, with negative sizes counted as 0. A mere
  // move keeps the drawn pixels.
  const bool resized = std::max(AWidth, 0) != Width() || std::max(AHeight, 0) != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!FWindow) return;
  FWindow->SetBounds(Left(), Top(), Width(), Height());
  if (resized) {
    // The old pixels and the areas waiting to be presented belong to the old size, so both are
    // dropped and the whole client area is marked for painting.
    FBack.clear();
    FUpdateRegion = TRegion(ClientRect());
    FPresentRegion.Clear();
    BackSurface();
  }
}

void TCustomForm::HandleNeeded() {
  if (FWindow) return;
  if (!Application) throw EInvalidOperation("A form needs the application object.");
  TWindowParams params;
  params.Caption = Caption();
  params.Left = Left();
  params.Top = Top();
  params.ClientWidth = Width();
  params.ClientHeight = Height();
  // An icon not yet drawn is left out here, since asking for it would draw it now and delay the
  // first frame; Show sets it later.
  FIconDue = !Application->IconDrawn();
  params.Icon = FIconDue ? nullptr : &Application->Icon();
  FWindow = Application->Backend().CreateWindow(params);
  BackSurface();
  FUpdateRegion = TRegion(ClientRect());
  LayoutChanged();
}

void TCustomForm::Show() {
  HandleNeeded();
  SetVisible(true);
  // The first frame is complete before the window appears.
  PaintPending();
  FWindow->Show();
  // The window system's own pointer until the first move over the window would be another shape.
  ShowCursorOf(FHover);
  // The whole client area is presented, whatever part was just painted. This has to follow
  // FWindow->Show(), as PresentPending does nothing for a hidden window.
  FPresentRegion = TRegion(ClientRect());
  PresentPending();
  // Nothing of the first frame waits for the icon.
  if (FIconDue && Application) {
    FIconDue = false;
    FWindow->SetIcon(Application->Icon());
  }
}

// Hides the window but does not destroy the form, which can be shown again. OnClose is told and
// cannot refuse. Closing the main form also ends the message loop.
void TCustomForm::Close() {
  if (OnClose) OnClose(this);
  if (FWindow) FWindow->Hide();
  SetVisible(false);
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  TWinControl* old = FActiveControl;
  // Stored before the handlers run, so they already see the new focus. The old control gets OnExit
  // and then WM_KILLFOCUS, before the new one hears anything.
  FActiveControl = Control;
  if (old) {
    if (old->OnExit) old->OnExit(old);
    old->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(Control), 0);
  }
  // The handlers above may have moved the focus again.
  if (Control && FActiveControl == Control) {
    if (Control->OnEnter) Control->OnEnter(Control);
    Control->Perform(WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
}

void TCustomForm::ControlRemoved(TControl* Control) {
  // The focus, the capture and the hover may lie in a child of the removed control, so the whole
  // subtree is tested; otherwise they would point at a control no longer in the form.
  if (IsWithin(FActiveControl, Control)) FActiveControl = nullptr;
  if (IsWithin(FCapture, Control)) FCapture = nullptr;
  if (IsWithin(FHover, Control)) FHover = nullptr;
  // What lay behind the control must be painted, unless the form itself is going, the control was
  // hidden or there is no window yet.
  if (!ComponentState().Contains(csDestroying) && Control->Visible() && HandleAllocated()) {
    const TPoint o = Control->FormOrigin();
    InvalidateRect(Bounds(o.X, o.Y, Control->Width(), Control->Height()));
  }
  // The cache is keyed by address; a later control allocated at the same address must not find
  // this entry.
  FVisibleCache.erase(Control);
  LayoutChanged();
}

void TCustomForm::InvalidateRect(const TRect& R) {
  // Clipped to the client area, so areas of controls hanging out of the form add nothing.
  const TRect r = R.Intersect(ClientRect());
  if (!r.IsEmpty()) FUpdateRegion.Include(r);
}

void TCustomForm::NoteDrawn(const TRect& R) {
  // Repeated touches of one area are common while painting; skip the region work then.
  for (const TRect& have : FPresentRegion.Rects())
    if (have.Left <= R.Left && have.Top <= R.Top && have.Right >= R.Right && have.Bottom >= R.Bottom) return;
  FPresentRegion.Include(R);
}

// Finds the part of a control that nothing hides, in form coordinates. It starts with the
// control's rectangle, clips it to the client area of each ancestor and cuts out the siblings
// lying above at each level. The result is kept until FLayoutGeneration changes, and the reference
// returned is to that cache entry.
const TRegion& TCustomForm::VisibleRegion(const TControl* Control) {
  TVisibleCache& entry = FVisibleCache[Control];
  if (entry.Generation == FLayoutGeneration) return entry.Region;
  entry.Generation = FLayoutGeneration;
  TRegion& region = entry.Region;
  region.Clear();
  if (Control == this) {
    region.Include(ClientRect());
    return region;
  }
  const TPoint origin = Control->FormOrigin();
  region.Include(Bounds(origin.X, origin.Y, Control->Width(), Control->Height()));
  for (const TControl* c = Control; c != this; c = c->Parent()) {
    const TWinControl* parent = c->Parent();
    // A hidden ancestor hides the control too, and a control whose parents do not lead to this
    // form shows nothing. The empty region is cached like the others.
    if (parent == nullptr || !c->Visible()) {
      region.Clear();
      return region;
    }
    const TPoint po = parent->FormOrigin();
    region.IntersectWith(Bounds(po.X, po.Y, parent->ClientWidth(), parent->ClientHeight()));
    // Later siblings lie above earlier ones, so only those after c are cut out. A control 100 wide
    // at 0 with a later sibling of full height from 70 to 100 keeps 0 to 70.
    bool above = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      const TControl* s = parent->Controls(i);
      if (s == c) {
        above = true;
        continue;
      }
      if (above && s->Visible()) region.Subtract(Bounds(po.X + s->Left(), po.Y + s->Top(), s->Width(), s->Height()));
    }
  }
  return region;
}

// Walks the controls from bottom to top, sending WM_PAINT to a windowed control before going into
// its children, so that the children draw over it. A control that is not a TWinControl gets no
// message here.
void TCustomForm::PaintControls(TWinControl* Parent, const TRegion& Update) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    const TPoint o = c->FormOrigin();
    if (!Update.Intersects(Bounds(o.X, o.Y, c->Width(), c->Height()))) continue;
    // A control that the update shows nothing of is not asked to paint; its children may still be.
    bool seen = false;
    for (const TRect& r : VisibleRegion(c).Rects())
      if (Update.Intersects(r)) {
        seen = true;
        break;
      }
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (!seen) {
        PaintControls(w, Update);
        continue;
      }
      w->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&Update), 0);
      PaintControls(w, Update);
    }
  }
}

// Picks the memory to draw into: the window's own if it lends some of exactly the form's size,
// else the buffer FBack, sized to fit. Painting and presenting both ask here, so they agree on the
// surface.
TSurface TCustomForm::BackSurface() {
  TSurface direct;
  const bool lent = FWindow && FWindow->DirectSurface(direct) && direct.Width == Width() && direct.Height == Height();
  const size_t pixels = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
  if (!lent && FBack.size() != pixels) FBack.assign(pixels, 0);
  const uint32_t* now = lent ? direct.Bits : nullptr;
  if (now != FDirect) {
    // Other memory than the last frame was drawn into: none of it shows that frame yet.
    FDirect = now;
    FUpdateRegion = TRegion(ClientRect());
    // Swapping with an empty vector gives the memory back, which clear() would not promise.
    if (lent) std::vector<uint32_t>().swap(FBack);
  }
  return lent ? direct : TSurface{FBack.data(), Width(), Height(), Width()};
}

void TCustomForm::PaintPending() {
  if (!FWindow || FUpdateRegion.IsEmpty()) return;
  // What the controls invalidate while they paint is left for the next cycle.
  TRegion update = std::move(FUpdateRegion);
  // The region was moved from and its content is unspecified; it must be empty before the controls
  // add to it.
  FUpdateRegion.Clear();
  update.IntersectWith(ClientRect());
  // Should the surface be new memory, this call marks the whole client area in FUpdateRegion, and
  // the next cycle paints it in full.
  const TSurface back = BackSurface();
  const uint32_t erase = ColorToPixel(ColorToRGB(Color()));
  // The form's colour goes down first, inside the update only, so pixels outside it keep the
  // previous frame.
  for (const TRect& r : update.Rects()) FillClipped(back, update, r, erase);
  // Known before the controls draw, so that their drawing finds it covered already.
  FPresentRegion.Include(update);
  PaintControls(this, update);
}

void TCustomForm::PresentPending() {
  // While the window is hidden the region is kept, so nothing drawn meanwhile is forgotten.
  if (!FWindow || FPresentRegion.IsEmpty() || !FWindow->Visible()) return;
  FPresentRegion.IntersectWith(ClientRect());
  FWindow->Present(BackSurface(), FPresentRegion.Rects());
  FPresentRegion.Clear();
}

void TCustomForm::HandleEvent(const TBackendEvent& Event) {
  switch (Event.Kind) {
    case TBackendEventKind::CloseRequest: Close(); break;
    // The back surface still holds the frame, so an exposed window is only presented again,
    // without any painting.
    case TBackendEventKind::Expose: FPresentRegion = TRegion(ClientRect()); break;
    case TBackendEventKind::MouseMove:
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp:
    case TBackendEventKind::PointerLeftWindow: HandlePointer(Event); break;
    case TBackendEventKind::KeyDown:
    case TBackendEventKind::KeyUp: HandleKey(Event); break;
    case TBackendEventKind::Char: HandleChar(Event); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------
// Pointer routing

namespace {

// Cursors without a row in the table fall back to the arrow.
TSystemCursor SystemCursor(TCursor c) {
  struct Row {
    TCursor Cursor;
    TSystemCursor Shape;
  };
  static constexpr Row kShapes[] = {
      {crSizeNESW, TSystemCursor::SizeNESW}, {crSizeNS, TSystemCursor::SizeNS},
      {crSizeNWSE, TSystemCursor::SizeNWSE}, {crSizeWE, TSystemCursor::SizeWE},
      {crIBeam, TSystemCursor::IBeam},       {crHourGlass, TSystemCursor::Wait},
      {crHandPoint, TSystemCursor::Hand},    {crNo, TSystemCursor::No},
      {crSizeAll, TSystemCursor::SizeAll},
  };
  for (const Row& r : kShapes)
    if (r.Cursor == c) return r.Shape;
  return TSystemCursor::Arrow;
}

// Builds the key mask that mouse messages carry: button bits 1, 2 and 4 are left, right and
// middle. Left held with Shift gives MK_LBUTTON | MK_SHIFT.
uint32_t MouseKeys(uint32_t buttons, uint32_t modifiers) {
  uint32_t keys = 0;
  if (buttons & 1) keys |= MK_LBUTTON;
  if (buttons & 2) keys |= MK_RBUTTON;
  if (buttons & 4) keys |= MK_MBUTTON;
  if (modifiers & kModShift) keys |= MK_SHIFT;
  if (modifiers & kModCtrl) keys |= MK_CONTROL;
  return keys;
}

uint32_t MouseMessage(TBackendEventKind kind, TBackendMouseButton b, bool dbl) {
  // The tables are indexed by the button's enum value, so their order must match it: left, right,
  // middle. Moves are not for this function.
  static constexpr uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr uint32_t kDouble[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  static constexpr uint32_t kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  const auto i = static_cast<size_t>(b);
  if (kind == TBackendEventKind::MouseUp) return kUp[i];
  return dbl ? kDouble[i] : kDown[i];
}

}  // namespace

// Finds the innermost visible control under a point in form coordinates. At each level it tries
// the last control first, as that one lies on top, then goes on inside it if it can have children.
// Over bare form the result is null; disabled controls are found as well.
TControl* TCustomForm::ControlAtPos(TPoint P) const {
  // Controls may hang out of the window; what lies outside is not under the pointer.
  if (!ClientRect().Contains(P)) return nullptr;
  const TWinControl* parent = this;
  TControl* found = nullptr;
  for (;;) {
    TControl* hit = nullptr;
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      const TPoint o = c->FormOrigin();
      if (c->Visible() && Bounds(o.X, o.Y, c->Width(), c->Height()).Contains(P)) {
        hit = c;
        break;
      }
    }
    if (hit == nullptr) return found;
    found = hit;
    parent = dynamic_cast<TWinControl*>(hit);
    if (parent == nullptr) return found;
  }
}

void TCustomForm::ShowCursorOf(const TControl* Control) {
  if (FWindow) FWindow->SetCursor(SystemCursor(Control ? Control->Cursor() : Cursor()));
}

void TCustomForm::CursorChanged(TControl* Control) {
  // Only the control under the pointer decides the shape; a change to the form's own cursor shows
  // when no control is there.
  if (Control == FHover || (Control == this && FHover == nullptr)) ShowCursorOf(FHover);
}

void TCustomForm::UpdateHover() {
  TControl* now = FPointerInside ? ControlAtPos(FPointer) : nullptr;
  if (now == FHover) return;
  TControl* old = FHover;
  // Stored before the messages go out, so their handlers see the new state and a nested call
  // compares with it.
  FHover = now;
  if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
  // The leave handler may have moved controls under the pointer.
  if (FHover == now && now) now->Perform(CM_MOUSEENTER, 0, 0);
  ShowCursorOf(FHover);
}

void TCustomForm::HandlePointer(const TBackendEvent& Event) {
  FPointer = {Event.X, Event.Y};
  if (Event.Kind == TBackendEventKind::PointerLeftWindow) {
    FPointerInside = false;
    UpdateHover();
    return;
  }
  // With a capture the pointer may be reported outside the client area, so being inside is worked
  // out anew for each event.
  FPointerInside = ClientRect().Contains(FPointer);
  // The control that took the left press keeps getting moves and the release, even when the
  // pointer has left it.
  TControl* target = FCapture ? FCapture : ControlAtPos(FPointer);
  // Inside a disabled parent a control is as disabled as the parent.
  bool enabled = target != nullptr;
  for (const TControl* c = target; c && c != this; c = c->Parent()) enabled = enabled && c->Enabled();
  if (Event.Kind == TBackendEventKind::MouseDown && Event.Button == TBackendMouseButton::Left && enabled)
    FCapture = target;
  if (enabled) {
    const TPoint o = target->FormOrigin();
    // Controls receive positions relative to their own corner: an event at (120, 45) over a
    // control at (100, 40) arrives as (20, 5).
    const LPARAM pos = PointToLParam(Event.X - o.X, Event.Y - o.Y);
    const WPARAM keys = MouseKeys(Event.ButtonsHeld, Event.Modifiers);
    if (Event.Kind == TBackendEventKind::MouseMove)
      target->Perform(WM_MOUSEMOVE, keys, pos);
    else
      target->Perform(MouseMessage(Event.Kind, Event.Button, Event.DoubleClick), keys, pos);
  }
  // The capture ends after the release was delivered, so the captured control still received it,
  // and it ends even if that control has been disabled meanwhile.
  if (Event.Kind == TBackendEventKind::MouseUp && Event.Button == TBackendMouseButton::Left) FCapture = nullptr;
  UpdateHover();
}

// ---------------------------------------------------------------------------------------------------
// Key routing

TShiftState KeyDataToShiftState(int32_t KeyData) {
  // Shift and Ctrl come from the application's recorded modifiers, Alt from the message's own key
  // data. Without an application only Alt can be reported.
  TShiftState s;
  const uint32_t mods = Application ? Application->KeyModifiers() : 0;
  if (mods & kModShift) s.Include(ssShift);
  if (mods & kModCtrl) s.Include(ssCtrl);
  if (KeyData & KF_ALTDOWN_BIT) s.Include(ssAlt);
  return s;
}

namespace {

// Decodes the code point at s[i], moving i past it; bad bytes read as themselves.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  // The lead byte tells how many bytes follow: C3 A9 has one, and 03 shifted by 6 with 29 added
  // gives E9.
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? (b & 0x07) : extra == 2 ? (b & 0x0F) : extra == 1 ? (b & 0x1F) : b;
  // Stops at the end of the text or at a byte that continues nothing, so a cut-off sequence
  // neither reads past the string nor swallows the next character.
  for (; extra > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; --extra)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

uint32_t AsciiUpper(uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

}  // namespace

// Tells whether a character is the caption's accelerator. A doubled ampersand is a literal one,
// and the last marked character wins: "&Save && E&xit" answers to x and not to s. Only ASCII
// letters match regardless of case.
bool IsAccel(uint32_t CharCode, const std::string& Caption) {
  bool found = false;
  uint32_t accel = 0;
  for (size_t i = 0; i < Caption.size();) {
    if (Caption[i] != '&') {
      NextCodePoint(Caption, i);
      continue;
    }
    ++i;
    if (i >= Caption.size()) break;  // a trailing ampersand marks nothing
    if (Caption[i] == '&') {
      ++i;
      continue;
    }
    accel = NextCodePoint(Caption, i);
    found = true;
  }
  return found && AsciiUpper(accel) == AsciiUpper(CharCode);
}

void TCustomForm::SelectNext(bool GoForward) {
  // Every windowed control in tab order, so that the walk starts at the focused control even when that
  // is no tab stop.
  std::vector<TWinControl*> all;
  // The lambda is passed to itself to recurse. A parent is listed before its children, which gives
  // the tab order across nested controls.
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
  // When the focused control is not in the list, the walk starts just before the end it should
  // reach first: forward from n - 1 steps to 0, backward from 0 steps to n - 1.
  size_t at = it != all.end() ? static_cast<size_t>(it - all.begin()) : GoForward ? n - 1 : 0;
  // At most n steps, so the walk wraps around once, ends at the control it started from, and stops
  // even when nothing can take the focus.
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
  // With Alt held, Tab and the arrows are not navigation and go to the base class, as does Tab
  // with Ctrl.
  if (!shift.Contains(ssAlt)) {
    if (key == VK_TAB && !shift.Contains(ssCtrl)) {
      SelectNext(!shift.Contains(ssShift));
      Message.Result = 1;
      return;
    }
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
      // Right and down go forward, left and up go back. The key counts as handled even when no
      // control has the focus.
      if (FActiveControl) SelectNext(key == VK_RIGHT || key == VK_DOWN);
      Message.Result = 1;
      return;
    }
  }
  TWinControl::CMDialogKey(Message);
}

void TCustomForm::HandleKey(const TBackendEvent& Event) {
  const bool alt = Event.Modifiers & kModAlt;
  const bool down = Event.Kind == TBackendEventKind::KeyDown;
  // Laid out like the key data of Windows key messages: a repeat count of 1, bit 30 for a key that
  // was already down, bit 31 for a release. A plain release is thus C0000001 in hex.
  int32_t keyData = 1;
  if (alt) keyData |= KF_ALTDOWN_BIT;
  if (Event.Repeat || !down) keyData |= 1 << 30;
  if (!down) keyData |= static_cast<int32_t>(1u << 31);
  TWinControl* focused = FActiveControl ? FActiveControl : this;
  const uint16_t key = Event.VirtualKey;
  // Holds for the latest key event only; HandleChar uses it to drop the character that a claimed
  // key-down produced.
  FKeyDownClaimed = false;
  if (down) {
    // Keys that steer the dialog go to the form first; a claimed one goes no further.
    static constexpr uint16_t kDialogKeys[] = {VK_TAB, VK_RETURN, VK_ESCAPE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
    if (std::find(std::begin(kDialogKeys), std::end(kDialogKeys), key) != std::end(kDialogKeys) &&
        Perform(CM_DIALOGKEY, key, keyData) != 0) {
      FKeyDownClaimed = true;
      return;
    }
    // Letter and digit keys have the codes of their ASCII characters, so without Shift the S key,
    // 83, plus 32 gives 115, a small s.
    if (alt && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
      // Not every window system types a character with Alt held: offer the key's own as an accelerator.
      const uint32_t ch = key >= 'A' && key <= 'Z' && !(Event.Modifiers & kModShift) ? key + 32u : key;
      if (Perform(CM_DIALOGCHAR, ch, keyData) != 0) {
        FKeyDownClaimed = true;
        return;
      }
    }
  }
  // With Alt held the key goes out as a system key message. Without an active control the form
  // itself receives it.
  const uint32_t msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  focused->Perform(msg, key, keyData);
}

void TCustomForm::HandleChar(const TBackendEvent& Event) {
  // What a claimed key-down typed is dropped, so the key acts once.
  if (FKeyDownClaimed && (Event.Character < 0x20 || (Event.Modifiers & kModAlt))) return;
  TWinControl* focused = FActiveControl ? FActiveControl : this;
  const int32_t keyData = (Event.Modifiers & kModAlt) ? KF_ALTDOWN_BIT | 1 : 1;
  // A control that wants characters gets plain typing directly; otherwise, or with Alt held, the
  // character is first offered as an accelerator and goes on only if nobody takes it.
  if ((!focused->WantsChars() || (Event.Modifiers & kModAlt)) &&
      Perform(CM_DIALOGCHAR, Event.Character, keyData) != 0)
    return;
  focused->Perform(WM_CHAR, Event.Character, keyData);
}

// ---------------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication(std::unique_ptr<IBackend> Backend) : TComponent(nullptr), FBackend(std::move(Backend)) {
  // Checked before the global is touched, so a refused second application leaves the first in
  // place.
  if (Application != nullptr) throw EInvalidOperation("There is an application object already.");
  Application = this;
  FExeName = GetModuleFileName();
}

TApplication::~TApplication() {
  FComponentState.Include(csDestroying);
  // Forms go while the backend that made their windows still exists.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  // Cleared after the forms are gone, because their destructors take themselves out of FForms
  // through this pointer.
  Application = nullptr;
}

void TApplication::Initialize() {}

const std::vector<TIconImage>& TApplication::Icon() {
  // Draws at the first request and keeps the images. The source is dropped afterwards, so
  // IconDrawn() turns true only once the drawing has succeeded.
  if (FIconSource) {
    FIcon = FIconSource();
    FIconSource = nullptr;
  }
  return FIcon;
}

void TApplication::SetIcon(std::vector<TIconImage> Images) {
  FIcon = std::move(Images);
  FIconSource = nullptr;
}

void TApplication::SetIcon(std::function<std::vector<TIconImage>()> Draw) {
  // The old images go at once; the new ones are drawn when Icon() is next called.
  FIcon.clear();
  FIconSource = std::move(Draw);
}

void TApplication::AfterFormCreated(TCustomForm* Form) {
  FForms.push_back(Form);
  // OnCreate runs before the main form's window is made, so the window starts with the bounds and
  // caption the handler set.
  if (!Form->OldCreateOrder()) Form->DoCreate();
  if (FMainForm == nullptr) {
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::HandleException(const std::exception& E) {
  const auto* ex = dynamic_cast<const Exception*>(&E);
  std::string text = ex ? ex->Message() : std::string(E.what());
  // The message box text ends in a full stop: "File not found" becomes "File not found.", while an
  // empty text stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  FBackend->ShowMessageBox(FTitle, text, true);
}

void TApplication::HandleEvent(const TBackendEvent& Event) {
  // Recorded before the event is routed, so its handlers work with the modifiers of this event.
  FKeyModifiers = Event.Modifiers;
  for (TCustomForm* f : FForms)
    if (f->Window() && f->Window()->Id() == Event.WindowId) {
      try {
        f->HandleEvent(Event);
      } catch (const std::exception& e) {
        HandleException(e);
      }
      // One window belongs to one form, and the handler may have changed the list, so the loop
      // ends here.
      return;
    }
}

void TApplication::Idle() {
  for (TCustomForm* f : FForms) {
    try {
      // A control may have moved under a still pointer.
      f->UpdateHover();
      f->PaintPending();
    } catch (const std::exception& e) {
      HandleException(e);
    }
    // Outside the try block, so a form whose painting failed still shows what it has drawn.
    f->PresentPending();
  }
}

void TApplication::ProcessMessages() {
  TBackendEvent ev;
  while (!FTerminated && FBackend->PollEvent(ev)) HandleEvent(ev);
  // Paints once after the queue is drained and returns without waiting, so a long-running handler
  // can call it to keep the window up to date.
  Idle();
}

void TApplication::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  while (!FTerminated) {
    TBackendEvent ev;
    if (!FBackend->PollEvent(ev)) {
      // The queue is empty: paint what is invalid, then wait.
      Idle();
      // The flag is tested before waiting, since a handler run by Idle may have set it and no
      // further event need come. A failed wait also ends the loop.
      if (FTerminated || !FBackend->WaitEvent(ev)) break;
    }
    HandleEvent(ev);
  }
}
