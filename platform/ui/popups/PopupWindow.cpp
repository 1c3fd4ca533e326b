#include "platform/ui/popups/PopupWindow.h"

#include <algorithm>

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
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  const TPoint p = PlacePopup(Application->WorkArea(At), At, Width, Height, FlipX, FlipY);
  FBounds = Bounds(p.X, p.Y, Width, Height);
  const TDeviceScale& scale = Application->Scale();
  FBack.SetSize(Width, Height, scale);
  const TRect device = FBack.DeviceRect();
  if (!FWindow) {
    TWindowParams params;
    params.Kind = FKind;
    params.Left = scale.ToDevice(p.X);
    params.Top = scale.ToDevice(p.Y);
    params.ClientWidth = device.Width();
    params.ClientHeight = device.Height();
    FWindow = Application->Backend().CreateWindow(params);
  } else {
    FWindow->SetBounds(scale.ToDevice(p.X), scale.ToDevice(p.Y), device.Width(), device.Height());
  }
  Paint(*FBack.Canvas());
  FWindow->Show();
  FWindow->Present(FBack.Surface(), {device});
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
  if (Application && Application->InputGrab() == this) return HandleEvent(Event);
  if (WindowId() == 0 || WindowId() != Event.WindowId) return false;
  HandleEvent(Event);
  return true;
}
