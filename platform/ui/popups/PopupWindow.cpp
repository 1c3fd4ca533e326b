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
  const TPoint p = PlacePopup(Application->Backend().WorkArea(At), At, Width, Height, FlipX, FlipY);
  FBounds = Bounds(p.X, p.Y, Width, Height);
  if (!FWindow) {
    TWindowParams params;
    params.Kind = FKind;
    params.Left = p.X;
    params.Top = p.Y;
    params.ClientWidth = Width;
    params.ClientHeight = Height;
    FWindow = Application->Backend().CreateWindow(params);
  } else {
    FWindow->SetBounds(p.X, p.Y, Width, Height);
  }
  FBack.SetSize(Width, Height);
  Paint(*FBack.Canvas());
  FWindow->Show();
  FWindow->Present(FBack.Surface(), {TRect{0, 0, Width, Height}});
}

void TPopupWindow::Hide() {
  if (FWindow) FWindow->Hide();
}

void TPopupWindow::Repaint() {
  if (!Visible()) return;
  Paint(*FBack.Canvas());
  FWindow->Present(FBack.Surface(), {TRect{0, 0, FBack.Width(), FBack.Height()}});
}

bool TPopupWindow::FilterEvent(const TBackendEvent& Event) {
  if (Application && Application->InputGrab() == this) return HandleEvent(Event);
  if (WindowId() == 0 || WindowId() != Event.WindowId) return false;
  HandleEvent(Event);
  return true;
}
