/*
 * Shows a control's short hint in a small popup after the pointer has rested over it, and takes it
 * away after a while or on input. Forms report to the controller after each event they handle; it
 * picks the control under the pointer and sets its one timer, which counts first the rest before
 * the hint and then the hint's stay. FDone marks the current control's hint as spent until the
 * pointer goes elsewhere. Install has to run before any of this happens.
 */
#include "platform/ui/popups/HintWindow.h"

#include "platform/graphics/TextEngine.h"
#include "platform/ui/core/ExtCtrls.h"
#include "platform/ui/core/Forms.h"

namespace {

constexpr int kPadX = 4;
constexpr int kPadY = 2;
constexpr int kBelowPointer = 20;  // clear of the pointer's own shape

const TFont& HintFont() {
  static const TFont font;
  return font;
}

}  // namespace

// Without a '|' find gives npos and substr keeps the whole text. "Open|Opens a file" gives "Open";
// a hint that starts with '|' gives an empty text, which FormEventHandled takes as no hint.
std::string GetShortHint(const std::string& Hint) { return Hint.substr(0, Hint.find('|')); }

// ---------------------------------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow() : TPopupWindow(TWindowKind::Tooltip) {}

void THintWindow::ActivateHint(TPoint Pointer, const std::string& Text) {
  FText = Text;
  const TTextExtent size = MeasureText(HintFont(), Text);
  // The 2 is one pixel of frame on each side: a text of 50 by 13 needs a window of 60 by 19. Paint
  // takes the same amounts off again, so both must change together.
  const int w = size.Width + 2 * kPadX + 2;
  const int h = size.Height + 2 * kPadY + 2;
  ShowAt({Pointer.X, Pointer.Y + kBelowPointer}, w, h, Pointer.X, Pointer.Y);
}

bool THintWindow::HandleEvent(const TBackendEvent& Event) {
  if (Event.Kind == TBackendEventKind::Expose) Repaint();
  return true;
}

void THintWindow::Paint(TCanvas& Canvas) {
  // BoundsRect is in screen coordinates but the canvas starts at 0,0, so a window at 300,200 is
  // moved back by that much before drawing.
  const TRect all = BoundsRect().Offset(-BoundsRect().Left, -BoundsRect().Top);
  Canvas.Brush()->SetStyle(bsSolid);
  Canvas.Brush()->SetColor(clInfoBk);
  Canvas.Pen()->SetColor(clBlack);
  Canvas.Rectangle(all);
  Canvas.Font()->Assign(HintFont());
  Canvas.Font()->SetColor(clInfoText);
  Canvas.Brush()->SetStyle(bsClear);
  TRect text{all.Left + 1 + kPadX, all.Top + 1 + kPadY, all.Right - 1 - kPadX, all.Bottom - 1 - kPadY};
  DrawText(Canvas.Handle(), FText, -1, text, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
}

// ---------------------------------------------------------------------------------------------------
// THintController

THintController::THintController() : FTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject*) { TimerFired(); };
}

THintController::~THintController() {
  if (!Application) return;
  Application->RemoveInputFilter(this);
  Application->RemoveControlObserver(this);
}

THintController* THintController::Of(const TApplication& App) { return App.Service<THintController>(); }

void THintController::Install(TApplication& App) {
  if (Of(App)) return;
  // The application keeps bare pointers as filter and observer besides owning the object. They are
  // taken before the move empties hints, and the destructor withdraws them.
  auto hints = std::make_unique<THintController>();
  App.AddInputFilter(hints.get());
  App.AddControlObserver(hints.get());
  App.AddService(std::move(hints));
}

bool THintController::Showing() const { return FWindow && FWindow->Visible(); }

void THintController::Wait(uint32_t Milliseconds) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(Milliseconds);
  FTimer->SetEnabled(true);
}

void THintController::Hide() {
  FTimer->SetEnabled(false);
  if (FWindow) FWindow->Hide();
}

void THintController::Show() {
  if (!FControl || !FForm || !FForm->Window()) return;
  if (!FWindow) FWindow = std::make_unique<THintWindow>();
  const TPoint origin = Application->ClientOrigin(*FForm->Window());
  FWindow->ActivateHint({origin.X + FPointer.X, origin.Y + FPointer.Y}, GetShortHint(FControl->Hint()));
  Wait(kHintHidePause);
}

void THintController::TimerFired() {
  // One timer serves both phases: with the window up its time has run out, otherwise the pointer
  // has rested long enough.
  if (Showing()) {
    Hide();
    FDone = true;
    return;
  }
  FTimer->SetEnabled(false);
  if (FControl && !FDone) Show();
}

bool THintController::FilterEvent(const TBackendEvent& Event) {
  switch (Event.Kind) {
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::TouchDown:
    case TBackendEventKind::KeyDown:
      Hide();
      // Set even when no hint is up yet, so a press during the rest also cancels the hint that was
      // awaited.
      FDone = true;
      break;
    case TBackendEventKind::FocusOut:
      // Another program took the keyboard; a popup window of ours taking it is no reason.
      if (Application && Application->Backend().FocusedWindowId() != 0) break;
      Hide();
      // With no control remembered, the next event over a control counts as an arrival and starts
      // a new rest.
      FControl = nullptr;
      break;
    default: break;
  }
  return false;
}

void THintController::FormEventHandled(TCustomForm& AForm) {
  TCustomForm* Form = &AForm;
  // The control that shows hints for the place under the pointer: the nearest one that has ShowHint.
  TControl* c = Form->ControlUnderPointer();
  while (c && !c->ShowHint()) c = c->Parent();
  if (c && GetShortHint(c->Hint()).empty()) c = nullptr;
  const TPoint pointer = Form->PointerPos();
  if (c != FControl || Form != FForm) {
    // Read before Hide, which would make it false every time.
    const bool wasShowing = Showing();
    Hide();
    FControl = c;
    FForm = Form;
    FPointer = pointer;
    FDone = false;
    if (!c) return;
    // Going from one hint to the next needs no rest.
    if (wasShowing) {
      Show();
    } else {
      Wait(kHintPause);
    }
    return;
  }
  if (pointer == FPointer) return;
  FPointer = pointer;
  // The pause counts from the last move.
  if (c && !Showing() && !FDone) Wait(kHintPause);
}

void THintController::ControlRemoved(TControl* Control) {
  // Both pointers are borrowed, so they are dropped here. The form is checked first because it may
  // be remembered while no control is.
  if (Control == FForm) FForm = nullptr;
  if (!IsWithin(FControl, Control)) return;
  Hide();
  FControl = nullptr;
}
