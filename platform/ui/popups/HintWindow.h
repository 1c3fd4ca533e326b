// Hints: the small window with a control's short hint that appears when the pointer rests over the
// control, and the application's watch over the pointer that decides when it comes and goes.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/core/Classes.h"
#include "platform/ui/popups/PopupWindow.h"

class TControl;
class TCustomForm;
class TTimer;

// The text before the first '|' of a hint.
std::string GetShortHint(const std::string& Hint);

// How long the pointer rests before a hint appears, and how long the hint stays, in milliseconds.
inline constexpr uint32_t kHintPause = 500;
inline constexpr uint32_t kHintHidePause = 2500;

class THintWindow final : public TPopupWindow {
 public:
  THintWindow();
  // Shows Text in a window just below the screen point, or above it where the screen ends.
  void ActivateHint(TPoint Pointer, const std::string& Text);
  const std::string& Text() const { return FText; }
  bool HandleEvent(const TBackendEvent& Event) override;

 protected:
  void Paint(TCanvas& Canvas) override;

 private:
  std::string FText;
};

// The application's watch over the pointer: an input filter that uses up nothing.
class THintController final : public TObject, public IInputFilter, public IControlObserver {
 public:
  THintController();
  ~THintController() override;
  // Gives the application a hint controller, owned by it. Hints need one; nothing else does.
  static void Install(TApplication& App);
  // The application's controller, if it has one.
  static THintController* Of(const TApplication& App);

  // Any press or key hides the hint, and no other comes until the pointer goes to another control.
  bool FilterEvent(const TBackendEvent& Event) override;
  // After the form handled an event: the control under the pointer, and where the pointer is.
  void FormEventHandled(TCustomForm& Form) override;
  void ControlRemoved(TControl* Control) override;

  bool Showing() const;
  // The control whose hint is shown or awaited.
  TControl* HintControl() const { return FControl; }
  const THintWindow* Window() const { return FWindow.get(); }

 private:
  void Hide();
  void Show();
  void Wait(uint32_t Milliseconds);
  void TimerFired();

  TControl* FControl = nullptr;
  TCustomForm* FForm = nullptr;
  TPoint FPointer;
  bool FDone = false;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<THintWindow> FWindow;
};
