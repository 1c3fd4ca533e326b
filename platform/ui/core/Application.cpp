#include "platform/ui/core/Application.h"

#include <algorithm>
#include <cmath>

#include "platform/system/SysUtils.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/core/PointerRouter.h"
#include "platform/ui/core/Seams.h"

namespace {

template <class T>
void Erase(std::vector<T*>& List, const T* Item) {
  List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

template <class T>
bool Holds(const std::vector<T*>& List, const T* Item) {
  return std::find(List.begin(), List.end(), Item) != List.end();
}

}  // namespace

TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<IBackend> Backend) : TComponent(nullptr), FBackend(std::move(Backend)) {
  if (Application != nullptr) throw EInvalidOperation("There is an application object already.");
  Application = this;
  FExeName = GetModuleFileName();
}

TApplication::~TApplication() {
  FComponentState.Include(csDestroying);
  // Forms go while the backend that made their windows still exists.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  // The services go newest first, each still able to unregister itself.
  FDragService = nullptr;
  FMessageBox = nullptr;
  while (!FServices.empty()) FServices.pop_back();
  Application = nullptr;
}

void TApplication::AddInputFilter(IInputFilter* Filter) {
  if (!Holds(FInputFilters, Filter)) FInputFilters.push_back(Filter);
}

void TApplication::RemoveInputFilter(IInputFilter* Filter) {
  Erase(FInputFilters, Filter);
  if (FInputGrab == Filter) FInputGrab = nullptr;
}

void TApplication::AddControlObserver(IControlObserver* Observer) {
  if (!Holds(FControlObservers, Observer)) FControlObservers.push_back(Observer);
}

void TApplication::RemoveControlObserver(IControlObserver* Observer) { Erase(FControlObservers, Observer); }

void TApplication::FocusChanged(TCustomForm& Form, TWinControl* Control) {
  for (IControlObserver* o : std::vector<IControlObserver*>(FControlObservers))
    if (Holds(FControlObservers, o)) o->FocusChanged(Form, Control);
}

void TApplication::AlertShown(IAccessibleAlert& Alert) {
  for (IControlObserver* o : std::vector<IControlObserver*>(FControlObservers))
    if (Holds(FControlObservers, o)) o->AlertShown(Alert);
}

void TApplication::AlertClosed(IAccessibleAlert& Alert) {
  for (IControlObserver* o : std::vector<IControlObserver*>(FControlObservers))
    if (Holds(FControlObservers, o)) o->AlertClosed(Alert);
}

void TApplication::ControlRemoved(TControl* Control) {
  // An observer may go while it hears of it.
  for (IControlObserver* o : std::vector<IControlObserver*>(FControlObservers))
    if (Holds(FControlObservers, o)) o->ControlRemoved(Control);
}

void TApplication::AddService(std::unique_ptr<TObject> Service) { FServices.push_back(std::move(Service)); }

void TApplication::FormDestroyed(TCustomForm* Form) {
  ControlRemoved(Form);
  Erase(FForms, Form);
  if (FMainForm == Form) FMainForm = nullptr;
}

bool TApplication::FilterEvent(const TBackendEvent& Event) {
  for (IInputFilter* f : std::vector<IInputFilter*>(FInputFilters))
    if (Holds(FInputFilters, f) && f->FilterEvent(Event)) return true;
  return false;
}

bool TApplication::HelpKeyword(const std::string& Keyword) {
  bool handled = false;
  if (OnHelp) OnHelp(HELP_KEY, Keyword, 0, handled);
  return handled;
}

bool TApplication::HelpContext(THelpContext Context) {
  bool handled = false;
  if (OnHelp) OnHelp(HELP_CONTEXT, std::string(), Context, handled);
  return handled;
}

void TApplication::Initialize() {}

const std::vector<TIconImage>& TApplication::Icon() {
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
  FIcon.clear();
  FIconSource = std::move(Draw);
}

void TApplication::AfterFormCreated(TCustomForm* Form) {
  FForms.push_back(Form);
  if (!Form->OldCreateOrder()) Form->DoCreate();
  if (FMainForm == nullptr) {
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::HandleException(const std::exception& E) {
  const auto* ex = dynamic_cast<const Exception*>(&E);
  std::string text = ex ? ex->Message() : std::string(E.what());
  if (!text.empty() && text.back() != '.') text += '.';
  MessageBox(text, true);
}

void TApplication::MessageBox(const std::string& Text, bool IsError) {
  if (FMessageBox)
    FMessageBox->ShowMessageBox(FTitle, Text, IsError);
  else
    FBackend->ShowMessageBox(FTitle, Text, IsError);
}

void TApplication::SetScale(const TDeviceScale& Value) {
  if (Value == FScale) return;
  FScale = Value;
  for (TCustomForm* f : FForms) f->ScaleChanged();
}

int TApplication::ScreenPixelsPerInch() {
  const int density = FBackend->ScreenPixelsPerInch();
  if (density <= 0) return 96;
  return std::max(1, static_cast<int>(std::lround(density / DesktopScale())));
}

TDeviceScale TApplication::FittingScale(double Desired) {
  const TDeviceScale desired(Desired);
  if (!FMainForm || FMainForm->Width() <= 0 || FMainForm->Height() <= 0) return desired;
  const TRect area = FBackend->WorkArea(desired.ToDevice(TPoint(FMainForm->Left(), FMainForm->Top())));
  if (area.IsEmpty()) return desired;
  const double w = FMainForm->Width(), h = FMainForm->Height();
  if (desired.ToDevice(FMainForm->Width()) <= area.Width() && desired.ToDevice(FMainForm->Height()) <= area.Height())
    return desired;
  return TDeviceScale(std::min(desired.Factor(), std::min(area.Width() / w, area.Height() / h)));
}

TRect TApplication::ScreenBounds() { return FScale.ToLogical(FBackend->ScreenBounds()); }

TRect TApplication::WorkArea(TPoint At) { return FScale.ToLogical(FBackend->WorkArea(FScale.ToDevice(At))); }

TPoint TApplication::ClientOrigin(const IBackendWindow& Window) { return FScale.ToLogical(Window.ClientOrigin()); }

void TApplication::HandleEvent(const TBackendEvent& DeviceEvent) {
  TBackendEvent Event = DeviceEvent;
  if (Event.Kind == TBackendEventKind::ScaleChanged) {
    if (FFollowsDesktopScale) SetScale(FittingScale(Event.Scale));
    return;
  }
  switch (Event.Kind) {
    case TBackendEventKind::MouseMove:
    case TBackendEventKind::MouseDown:
    case TBackendEventKind::MouseUp:
    case TBackendEventKind::TouchDown:
    case TBackendEventKind::TouchMove:
    case TBackendEventKind::TouchUp:
    case TBackendEventKind::TouchCancel:
      // Toward negative infinity, so that every logical pixel, the edge bands' included, keeps its width.
      Event.X = FScale.ToLogical(Event.X);
      Event.Y = FScale.ToLogical(Event.Y);
      break;
    default: break;
  }
  // Ends the program the way closing the main window does, whatever menu or hint is open.
  if (Event.Kind == TBackendEventKind::Terminate) {
    if (FMainForm)
      FMainForm->Close();
    else
      Terminate();
    return;
  }
  try {
    if (FilterEvent(Event)) {
      // A finger whose lift a filter took (an open menu) is lifted for the forms all the same.
      if (Event.Kind == TBackendEventKind::TouchUp || Event.Kind == TBackendEventKind::TouchCancel)
        for (TCustomForm* f : std::vector<TCustomForm*>(FForms))
          if (Holds(FForms, f)) f->Pointer().FingerTaken(Event.Finger);
      return;
    }
  } catch (const std::exception& e) {
    HandleException(e);
    return;
  }
  for (TCustomForm* f : FForms)
    if (f->Window() && f->Window()->Id() == Event.WindowId) {
      try {
        f->HandleEvent(Event);
        // A handler may have freed the form, or a filter.
        for (IInputFilter* filter : std::vector<IInputFilter*>(FInputFilters))
          if (Holds(FForms, f) && Holds(FInputFilters, filter)) filter->FormEventHandled(*f);
      } catch (const std::exception& e) {
        HandleException(e);
      }
      return;
    }
}

void TApplication::Idle() {
  FireTimers();
  for (TCustomForm* f : FForms) {
    try {
      // A control may have moved under a still pointer.
      f->Pointer().Refresh();
      f->PaintPending();
    } catch (const std::exception& e) {
      HandleException(e);
    }
    f->PresentPending();
  }
}

void TApplication::ProcessMessages() {
  TBackendEvent ev;
  while (!FTerminated && FBackend->PollEvent(ev)) HandleEvent(ev);
  Idle();
}

bool TApplication::HandleMessage() {
  TBackendEvent ev;
  if (!FBackend->PollEvent(ev)) {
    // The queue is empty: paint what is invalid, then wait, at most until the next timer is due.
    Idle();
    if (FTerminated) return true;
    if (const std::optional<uint32_t> wait = TimeToNextTimer()) {
      const TWaitResult r = FBackend->WaitEventTimeout(ev, *wait);
      if (r == TWaitResult::Closed) return false;
      if (r == TWaitResult::Timeout) return true;
    } else if (!FBackend->WaitEvent(ev)) {
      return false;
    }
  }
  HandleEvent(ev);
  return true;
}

void TApplication::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  while (!FTerminated && HandleMessage()) {
  }
}
