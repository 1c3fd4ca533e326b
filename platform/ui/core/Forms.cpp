#include "platform/ui/core/Forms.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/TextEngine.h"
#include "platform/system/SysUtils.h"
#include "platform/ui/core/KeyRouting.h"
#include "platform/ui/core/PointerRouter.h"

namespace {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner),
      FPointerRouter(std::make_unique<TPointerRouter>(*this)),
      FKeyRouter(std::make_unique<TKeyRouter>(*this)) {
  SetVisible(false);
}

TCustomForm::TCustomForm(TComponent* AOwner, const TFormDescription& D) : TCustomForm(AOwner) {
  FOldCreateOrder = D.OldCreateOrder;
  if (D.Caption) SetCaption(*D.Caption);
  if (D.Color) SetColor(*D.Color);
  TFont& font = *Font();
  if (D.Font.Charset) font.SetCharset(*D.Font.Charset);
  if (D.Font.Color) font.SetColor(*D.Font.Color);
  if (D.Font.Height) font.SetHeight(*D.Font.Height);
  if (D.Font.Name) font.SetName(*D.Font.Name);
  if (D.Font.Style) font.SetStyle(*D.Font.Style);
  SetPixelsPerInch(D.PixelsPerInch);
  FTextHeight = D.TextHeight;
  SetBounds(D.Left.value_or(Left()), D.Top.value_or(Top()), D.ClientWidth.value_or(Width()),
            D.ClientHeight.value_or(Height()));
  ScaleToScreen();
  if (D.OnCreate) OnCreate = TFormMethodThunk{this, D.OnCreate};
}

void TCustomForm::SetPixelsPerInch(int Value) {
  FPixelsPerInch = Value;
  Font()->SetPixelsPerInch(Value);
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  ScaleToScreen();
}

void TCustomForm::ScaleToScreen() {
  const int screen = Application ? Application->ScreenPixelsPerInch() : FPixelsPerInch;
  if (screen == FPixelsPerInch || FPixelsPerInch <= 0 || FTextHeight <= 0) return;
  // The font follows the screen; the client area follows the font's new text height.
  TFont& font = *Font();
  const int height = MulDiv(font.Height(), screen, FPixelsPerInch);
  // Set before the height, whose change the controls that share the form's font take over.
  font.SetPixelsPerInch(screen);
  font.SetHeight(height);
  const int textHeight = MeasureText(font, "0").Height;
  const int clientWidth = MulDiv(ClientWidth(), textHeight, FTextHeight);
  const int clientHeight = MulDiv(ClientHeight(), textHeight, FTextHeight);
  FPixelsPerInch = screen;
  FTextHeight = textHeight;
  SetBounds(Left(), Top(), clientWidth, clientHeight);
}

TCustomForm::~TCustomForm() {
  FComponentState.Include(csDestroying);
  if (Application) Application->FormDestroyed(this);
}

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
  const bool resized = std::max(AWidth, 0) != Width() || std::max(AHeight, 0) != Height();
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  DeviceSizeFromLogical();
  if (!FWindow) return;
  PlaceWindow();
  if (resized) NewBackSurface();
}

void TCustomForm::DeviceSizeFromLogical() {
  FDeviceWidth = FScale.ToDevice(Width());
  FDeviceHeight = FScale.ToDevice(Height());
  // The logical screen is the whole logical pixels it holds; a full-screen window still covers all of it.
  if (FFullScreen && Application) {
    const TRect screen = Application->Backend().ScreenBounds();
    const TRect logical = FScale.ToLogical(screen);
    if (logical.Width() == Width() && logical.Height() == Height()) {
      FDeviceWidth = screen.Width();
      FDeviceHeight = screen.Height();
    }
  }
}

void TCustomForm::ScaleChanged() {
  FScale = Application ? Application->Scale() : TDeviceScale();
  DeviceSizeFromLogical();
  // Device regions worked out at the old scale.
  LayoutChanged();
  if (!FWindow) return;
  PlaceWindow();
  NewBackSurface();
}

void TCustomForm::PlaceWindow() {
  FWindow->SetBounds(FScale.ToDevice(Left()), FScale.ToDevice(Top()), FDeviceWidth, FDeviceHeight);
}

void TCustomForm::NewBackSurface() {
  // The window's pixels may lie elsewhere now, even at the same address: asked for afresh.
  FBack.clear();
  FDirect = nullptr;
  FUpdateRegion = TRegion(ClientRect());
  FPresentRegion.Clear();
  BackSurface();
}

void TCustomForm::WindowResized(int DeviceWidth, int DeviceHeight) {
  // The window has its new size already; the form follows without asking the window again. Only
  // aligned and anchored controls move; nothing scales, and the new area shows the form's colour. The
  // logical size is what whole logical pixels the device pixels hold.
  DeviceWidth = std::max(DeviceWidth, 0);
  DeviceHeight = std::max(DeviceHeight, 0);
  const bool resized = DeviceWidth != FDeviceWidth || DeviceHeight != FDeviceHeight;
  TWinControl::SetBounds(Left(), Top(), FScale.ToLogical(DeviceWidth), FScale.ToLogical(DeviceHeight));
  FDeviceWidth = DeviceWidth;
  FDeviceHeight = DeviceHeight;
  // Lent pixels are handed out anew with every size event, holding nothing of the last frame.
  if (resized || FDirect)
    NewBackSurface();
  else
    FPresentRegion = TRegion(DeviceClientRect());  // the window system may have dropped its pixels all the same
}

void TCustomForm::SetFullScreen(bool Value) {
  FFullScreen = Value;
  // The form takes the screen's size at once, so that its client size is right before the window
  // system gets round to resizing the window.
  if (Value && Application) {
    const TRect s = Application->ScreenBounds();
    SetBounds(s.Left, s.Top, s.Width(), s.Height());
  }
  if (FWindow) FWindow->SetFullScreen(Value);
}

void TCustomForm::HandleNeeded() {
  if (FWindow) return;
  if (!Application) throw EInvalidOperation("A form needs the application object.");
  FScale = Application->Scale();
  DeviceSizeFromLogical();
  TWindowParams params;
  params.Caption = Caption();
  params.Left = FScale.ToDevice(Left());
  params.Top = FScale.ToDevice(Top());
  params.ClientWidth = FDeviceWidth;
  params.ClientHeight = FDeviceHeight;
  FIconDue = !Application->IconDrawn();
  params.Icon = FIconDue ? nullptr : &Application->Icon();
  params.FullScreen = FFullScreen;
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
  FPointerRouter->ShowCursor();
  FPresentRegion = TRegion(DeviceClientRect());
  PresentPending();
  // Nothing of the first frame waits for the icon.
  if (FIconDue && Application) {
    FIconDue = false;
    FWindow->SetIcon(Application->Icon());
  }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (OnClose) OnClose(this);
  if (FWindow) FWindow->Hide();
  SetVisible(false);
  if (Application && Application->MainForm() == this) Application->Terminate();
}

void TCustomForm::Restore() {
  if (FWindow) FWindow->Restore();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  TWinControl* old = FActiveControl;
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
  if (FActiveControl == Control && Application) Application->FocusChanged(*this, Control);
}

void TCustomForm::ControlRemoved(TControl* Control) {
  if (IsWithin(FActiveControl, Control)) FActiveControl = nullptr;
  FPointerRouter->ControlRemoved(Control);
  if (Application) Application->ControlRemoved(Control);
  if (!ComponentState().Contains(csDestroying) && Control->Visible() && HandleAllocated()) {
    const TPoint o = Control->FormOrigin();
    InvalidateRect(Bounds(o.X, o.Y, Control->Width(), Control->Height()));
  }
  FVisibleCache.erase(Control);
  LayoutChanged();
}

void TCustomForm::HandleEvent(const TBackendEvent& Event) {
  switch (Event.Kind) {
    case TBackendEventKind::CloseRequest:
      if (CloseQuery()) Close();
      break;
    case TBackendEventKind::Expose: FPresentRegion = TRegion(DeviceClientRect()); break;
    case TBackendEventKind::MouseMove:
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp:
    case TBackendEventKind::PointerLeftWindow:
    case TBackendEventKind::TouchDown:
    case TBackendEventKind::TouchMove:
    case TBackendEventKind::TouchUp:
    case TBackendEventKind::TouchCancel: FPointerRouter->HandleEvent(Event); break;
    case TBackendEventKind::KeyDown:
    case TBackendEventKind::KeyUp: FKeyRouter->HandleKey(Event); break;
    case TBackendEventKind::Char: FKeyRouter->HandleChar(Event); break;
    case TBackendEventKind::Resized: WindowResized(Event.Width, Event.Height); break;
    case TBackendEventKind::Minimized:
      if (OnMinimize) OnMinimize(this);
      break;
    case TBackendEventKind::FocusIn:
    case TBackendEventKind::FocusOut: FKeyRouter->WindowFocus(Event.Kind == TBackendEventKind::FocusIn); break;
    default: break;
  }
}

bool TCustomForm::KeyHeld(uint16_t Key) const { return FKeyRouter->Held(Key); }
size_t TCustomForm::KeysHeld() const { return FKeyRouter->HeldCount(); }
TControl* TCustomForm::ControlAtPos(TPoint P) const { return FPointerRouter->ControlAtPos(P); }
TControl* TCustomForm::MouseCapture() const { return FPointerRouter->Capture(); }
TControl* TCustomForm::ControlUnderPointer() const { return FPointerRouter->Hover(); }
TPoint TCustomForm::PointerPos() const { return FPointerRouter->Pointer(); }
void TCustomForm::CursorChanged(TControl* Control) { FPointerRouter->CursorChanged(Control); }
