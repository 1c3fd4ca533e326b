// The application object: it creates forms, runs the message loop and shows errors.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/graphics/DeviceScale.h"
#include "platform/ui/core/Classes.h"
#include "platform/ui/core/UiFwd.h"
#include "platform/ui/layout/LayoutTypes.h"

// The application's help event: Command is HELP_KEY with Keyword, or HELP_CONTEXT with Context. A
// handler that sets Handled keeps the key that asked for help from going on to the control.
using THelpEvent = std::function<void(uint16_t Command, const std::string& Keyword, THelpContext Context,
                                      bool& Handled)>;
inline constexpr uint16_t HELP_CONTEXT = 0x0001;
inline constexpr uint16_t HELP_KEY = 0x0101;

class TApplication : public TComponent {
 public:
  explicit TApplication(std::unique_ptr<IBackend> Backend);
  ~TApplication() override;

  void Initialize();
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool Value) { FMainFormOnTaskBar = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  // Creates the form from its description into Reference, with what its constructor takes after the
  // owner; the first form becomes the main form.
  template <class TFormClass, class... TArgs>
  void CreateForm(TFormClass*& Reference, TArgs&&... Args) {
    auto* form = new TFormClass(this, std::forward<TArgs>(Args)...);
    Reference = form;
    AfterFormCreated(form);
  }

  // Shows the main form and handles events until it is closed.
  void Run();
  // Handles what is queued now, then paints what it left invalid.
  void ProcessMessages();
  // Waits for the next event (painting what is invalid and running timers meanwhile) and handles it:
  // one turn of the message loop, for loops of their own such as a modal box's. False when no event
  // can come any more.
  bool HandleMessage();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  TCustomForm* MainForm() const { return FMainForm; }
  const std::string& ExeName() const { return FExeName; }
  // Where the program believes it lies; tests place it beside their own picture folders.
  void SetExeName(const std::string& Value) { FExeName = Value; }

  void HandleException(const std::exception& E);
  // A modal box with the text and one OK button, captioned with the title; the error box when IsError.
  void MessageBox(const std::string& Text, bool IsError);
  IBackend& Backend() { return *FBackend; }

  // Everything above the backend is in logical pixels; the program's windows have Scale device pixels
  // to each. The application turns the pointer's device positions into logical ones before anyone
  // sees them; forms and popups draw at the scale.
  const TDeviceScale& Scale() const { return FScale; }
  // The forms take the new scale at once: their windows keep their logical size and are drawn again.
  void SetScale(const TDeviceScale& Value);
  // Whether the scale follows the desktop's when it changes while the program runs (a window moved to an
  // output of another scale); not when the scale was asked for.
  bool FollowsDesktopScale() const { return FFollowsDesktopScale; }
  void SetFollowsDesktopScale(bool Value) { FFollowsDesktopScale = Value; }
  // The scale the desktop asks for, whatever SetScale chose.
  double DesktopScale() { return TDeviceScale(FBackend->DesktopScale()).Factor(); }
  // Desired, or where the main form's window would not fit the work area of its screen at it, the
  // largest scale (at least 1) at which it does; its logical size stays.
  TDeviceScale FittingScale(double Desired);
  // The desktop's text density in logical pixels per inch, what a form description scales to: its
  // font resolution divided by the desktop's scale.
  int ScreenPixelsPerInch();
  // The screen, a work area and a window's client origin, in logical pixels.
  TRect ScreenBounds();
  TRect WorkArea(TPoint At);
  TPoint ClientOrigin(const IBackendWindow& Window);
  // The program's icon. Given as a way to draw it, it is drawn when a window first needs it, which a
  // window being shown does only after its first frame.
  const std::vector<TIconImage>& Icon();
  bool IconDrawn() const { return !FIconSource; }
  void SetIcon(std::vector<TIconImage> Images);
  void SetIcon(std::function<std::vector<TIconImage>()> Draw);

  uint64_t TickCount() { return FBackend->TickCount(); }

  // Help: a control asks for it (F1) with its keyword or context; OnHelp hears it. True when a handler
  // set Handled.
  bool HelpKeyword(const std::string& Keyword);
  bool HelpContext(THelpContext Context);
  THelpEvent OnHelp;

  // --- Seams for what lies above the core (Seams.h) ---
  // Filters see every event before the forms, in the order added; they remove themselves when they go.
  void AddInputFilter(IInputFilter* Filter);
  void RemoveInputFilter(IInputFilter* Filter);
  // The filter that sees every pointer and key event, whatever window it is for (an open menu); the
  // filters themselves ask whether they hold it.
  void SetInputGrab(IInputFilter* Filter) { FInputGrab = Filter; }
  IInputFilter* InputGrab() const { return FInputGrab; }
  void AddControlObserver(IControlObserver* Observer);
  void RemoveControlObserver(IControlObserver* Observer);
  // A control leaves its form's tree (the form itself when it goes): every observer hears it.
  void ControlRemoved(TControl* Control);
  // Shows ShowMessage's and the error box; without one, the window system's box does.
  void SetMessageBox(IMessageBox* Box) { FMessageBox = Box; }
  IMessageBox* MessageBoxService() const { return FMessageBox; }
  // Without one, BeginDrag does nothing.
  IDragService* DragService() const { return FDragService; }
  void SetDragService(IDragService* Service) { FDragService = Service; }
  // Something the application keeps until it ends, after its forms: a drag service, a hint controller.
  void AddService(std::unique_ptr<TObject> Service);
  // The service of that class, if the application has one.
  template <class T>
  T* Service() const {
    for (const auto& s : FServices)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  // Timers run from the message loop while registered.
  // For the observers: the focus moved, a message box came or went.
  void FocusChanged(TCustomForm& Form, TWinControl* Control);
  void AlertShown(IAccessibleAlert& Alert);
  void AlertClosed(IAccessibleAlert& Alert);
  // The forms, in the order they were made.
  const std::vector<TCustomForm*>& Forms() const { return FForms; }
  void AddTimer(TTimer* Timer);
  void RemoveTimer(TTimer* Timer);
  // A form goes: the application forgets it.
  void FormDestroyed(TCustomForm* Form);

 private:
  bool FilterEvent(const TBackendEvent& Event);
  void FireTimers();
  std::optional<uint32_t> TimeToNextTimer();
  std::vector<IInputFilter*> FInputFilters;
  IInputFilter* FInputGrab = nullptr;
  std::vector<IControlObserver*> FControlObservers;
  IDragService* FDragService = nullptr;
  IMessageBox* FMessageBox = nullptr;
  std::vector<std::unique_ptr<TObject>> FServices;
  std::vector<TTimer*> FTimers;

  void AfterFormCreated(TCustomForm* Form);
  void HandleEvent(const TBackendEvent& Event);
  void Idle();

  std::unique_ptr<IBackend> FBackend;
  TDeviceScale FScale;
  bool FFollowsDesktopScale = false;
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
