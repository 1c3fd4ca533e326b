// The application object: it creates forms, runs the message loop and shows errors.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ui/Classes.h"

class TCustomForm;
class TPopupWindow;
class TTimer;
class TDragSession;
class THintController;

class TApplication : public TComponent {
 public:
  explicit TApplication(std::unique_ptr<IBackend> Backend);
  ~TApplication() override;

  void Initialize();
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Creates the form from its description into Reference; the first form becomes the main form.
  template <class TFormClass>
  void CreateForm(TFormClass*& Reference) {
    auto* form = new TFormClass(this);
    Reference = form;
    AfterFormCreated(form);
  }

  // Shows the main form and handles events until it is closed.
  void Run();
  // Handles what is queued now, then paints what it left invalid.
  void ProcessMessages();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  TCustomForm* MainForm() const { return FMainForm; }
  const std::string& ExeName() const { return FExeName; }
  // Where the program believes it lies; tests place it beside their own picture folders.
  void SetExeName(const std::string& Value) { FExeName = Value; }

  void HandleException(const std::exception& E);
  IBackend& Backend() { return *FBackend; }
  int ScreenPixelsPerInch() { return FBackend->ScreenPixelsPerInch(); }
  // The program's icon. Given as a way to draw it, it is drawn when a window first needs it, which a
  // window being shown does only after its first frame.
  const std::vector<TIconImage>& Icon();
  bool IconDrawn() const { return !FIconSource; }
  void SetIcon(std::vector<TIconImage> Images);
  void SetIcon(std::function<std::vector<TIconImage>()> Draw);

  // --- Popup windows, timers, drag-and-drop and hints (PopupWindow.cpp, Timers.cpp, DragDrop.cpp,
  // HintWindow.cpp) ---
  // While set, this popup sees every pointer and key event first (an open menu).
  void SetInputGrab(TPopupWindow* Popup) { FInputGrab = Popup; }
  TPopupWindow* InputGrab() const { return FInputGrab; }
  uint64_t TickCount() { return FBackend->TickCount(); }
  TDragSession& DragSession() { return *FDrag; }
  THintController& Hints() { return *FHints; }
  // --- end ---

 private:
  friend class TCustomForm;
  friend class TPopupWindow;
  friend class TTimer;
  bool RoutePopupEvent(const TBackendEvent& Event);
  void FireTimers();
  std::optional<uint32_t> TimeToNextTimer();
  std::vector<TPopupWindow*> FPopups;
  TPopupWindow* FInputGrab = nullptr;
  std::vector<TTimer*> FTimers;
  std::unique_ptr<TDragSession> FDrag;
  std::unique_ptr<THintController> FHints;

  void AfterFormCreated(TCustomForm* Form);
  void HandleEvent(const TBackendEvent& Event);
  void Idle();

  std::unique_ptr<IBackend> FBackend;
  std::vector<TCustomForm*> FForms;
  TCustomForm* FMainForm = nullptr;
  std::string FTitle;
  std::string FExeName;
  std::vector<TIconImage> FIcon;
  std::function<std::vector<TIconImage>()> FIconSource;
  bool FMainFormOnTaskBar = false;
  bool FTerminated = false;
};

// The application object; it exists while a TApplication does.
extern TApplication* Application;
