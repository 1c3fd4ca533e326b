// A borderless window of the platform's own at a screen position, above the forms and off the taskbar,
// painted with the platform's canvas: what menus and hint windows are shown in.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"
#include "platform/graphics/ScaledSurface.h"
#include "platform/ui/core/Seams.h"
#include "platform/ui/layout/LayoutTypes.h"

// It is one of the application's input filters while it exists: it takes the events of its own
// window, and every event while it holds the application's input grab.
class TPopupWindow : public IInputFilter {
 public:
  explicit TPopupWindow(TWindowKind Kind);
  ~TPopupWindow() override;
  TPopupWindow(const TPopupWindow&) = delete;
  TPopupWindow& operator=(const TPopupWindow&) = delete;

  // Shows the window with the given size at At (screen coordinates), kept on screen as PlaceOnScreen
  // says, and paints it.
  void ShowAt(TPoint At, int Width, int Height, int FlipX, int FlipY);
  void Hide();
  bool Visible() const { return FWindow && FWindow->Visible(); }
  // Screen coordinates of the window while shown.
  const TRect& BoundsRect() const { return FBounds; }
  uint32_t WindowId() const { return FWindow ? FWindow->Id() : 0; }
  // Paints the whole window again and puts it on the screen.
  void Repaint();

  // An event for this window; with the application's input grab, every pointer and key event. True
  // when the popup used it up.
  virtual bool HandleEvent(const TBackendEvent& Event) = 0;
  bool FilterEvent(const TBackendEvent& Event) override;

 protected:
  virtual void Paint(TCanvas& Canvas) = 0;

 private:
  TWindowKind FKind;
  std::unique_ptr<IBackendWindow> FWindow;
  TScaledSurface FBack;
  TRect FBounds;
};
