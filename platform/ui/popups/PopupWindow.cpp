/*
 * Keeps a popup's backend window and its back buffer together: ShowAt places, paints and presents,
 * and Repaint does the last two again. The backend window is created at the first ShowAt and
 * reused after that, so Hide keeps it.
 */
#include "platform/ui/popups/PopupWindow.h"

#include "platform/system/SysUtils.h"
#include "platform/ui/core/Application.h"

TPopupWindow::TPopupWindow(TWindowKind Kind) : FKind(Kind) {
  if (Application) Application->AddInputFilter(this);
}

TPopupWindow::~TPopupWindow() {
  if (Application) Application->RemoveInputFilter(this);
}

void TPopupWindow::ShowAt(TPoint At, int Width, int Height, int FlipX, int FlipY) {
  if (!Application) throw EInvalidOperation("A popup window needs the application object.");
  const TDeviceScale& scale = Application->Scale();
  const TScreenPlace place = PlaceOnScreen(Application->WorkArea(At), At, Width, Height, FlipX, FlipY, scale);
  // Bounds and buffer size must be set before Paint below, since a Paint may lay itself out by
  // BoundsRect.
  FBounds = place.Bounds;
  FBack.SetSize(FBounds.Width(), FBounds.Height(), scale);
  const TRect& device = place.Device;
  if (!FWindow) {
    TWindowParams params;
    params.Kind = FKind;
    params.Left = device.Left;
    params.Top = device.Top;
    params.ClientWidth = device.Width();
    params.ClientHeight = device.Height();
    FWindow = Application->Backend().CreateWindow(params);
  } else {
    FWindow->SetBounds(device.Left, device.Top, device.Width(), device.Height());
  }
  Paint(*FBack.Canvas());
  FWindow->Show();
  FWindow->Present(FBack.Surface(), {FBack.DeviceRect()});
}

void TPopupWindow::Hide() {
  if (FWindow) FWindow->Hide();
}

void TPopupWindow::Repaint() {
  if (!Visible()) return;
  Paint(*FBack.Canvas());
  FWindow->Present(FBack.Surface(), {FBack.DeviceRect()});
}

bool TPopupWindow::FilterEvent(const TBackendEvent& Event) {
  // Under the grab the handler's answer decides whether the event goes on. Without it, an event of
  // this window is used up whatever the handler returns, and id 0, no window yet, matches nothing.
  if (Application && Application->InputGrab() == this) return HandleEvent(Event);
  if (WindowId() == 0 || WindowId() != Event.WindowId) return false;
  HandleEvent(Event);
  return true;
}
