/*
 * Runs the program's message loop and passes backend events to the hints, to popups and then to
 * the form whose window they name. Run polls the backend; when the queue is empty, Idle fires
 * timers, paints and presents the forms, and only then does the loop wait. AfterFormCreated enters
 * a form in FForms and makes the first one FMainForm, without which Run returns at once. Terminate
 * only sets a flag, which the loops test between events.
 */
#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/system/SysUtils.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/ShiftState.h"

TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<IBackend> Backend) : TComponent(nullptr), FBackend(std::move(Backend)) {
  if (Application != nullptr) throw EInvalidOperation("There is an application object already.");
  Application = this;
  FDrag = std::make_unique<TDragSession>();
  FHints = std::make_unique<THintController>();
  FExeName = GetModuleFileName();
}

TApplication::~TApplication() {
  FComponentState.Include(csDestroying);
  // Forms go while the backend that made their windows still exists.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  // Kept until the forms are gone, so that Hints() and DragSession() still refer to live objects
  // while forms are destroyed.
  FHints.reset();
  FDrag.reset();
  Application = nullptr;
  SetModifiersAtEvent(0);
}

void TApplication::Initialize() {}

const std::vector<TIconImage>& TApplication::Icon() {
  // The source is dropped only after it has drawn, so a drawing that throws is tried again at the
  // next call.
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
  // FMainForm is set after the window exists; if making the window throws, there is still no main
  // form.
  if (FMainForm == nullptr) {
    Form->HandleNeeded();
    FMainForm = Form;
  }
}

void TApplication::HandleException(const std::exception& E) {
  const auto* ex = dynamic_cast<const Exception*>(&E);
  std::string text = ex ? ex->Message() : std::string(E.what());
  if (!text.empty() && text.back() != '.') text += '.';
  FBackend->ShowMessageBox(FTitle, text, true);
}

void TApplication::HandleEvent(const TBackendEvent& Event) {
  SetModifiersAtEvent(Event.Modifiers);
  // Ends the program the way closing the main window does, whatever menu or hint is open.
  if (Event.Kind == TBackendEventKind::Terminate) {
    if (FMainForm)
      FMainForm->Close();
    else
      Terminate();
    return;
  }
  try {
    FHints->EventArrived(Event);
    if (RoutePopupEvent(Event)) return;
  } catch (const std::exception& e) {
    HandleException(e);
    return;
  }
  for (TCustomForm* f : FForms)
    if (f->Window() && f->Window()->Id() == Event.WindowId) {
      try {
        f->HandleEvent(Event);
        // A handler may have freed the form.
        if (std::find(FForms.begin(), FForms.end(), f) != FForms.end()) FHints->PointerAt(f);
      } catch (const std::exception& e) {
        HandleException(e);
      }
      // The loop must not go on: the handler may have changed FForms and with it the iterator.
      return;
    }
}

void TApplication::Idle() {
  // Timers come first, so what their handlers invalidate is painted in this same cycle.
  FireTimers();
  for (TCustomForm* f : FForms) {
    try {
      // A control may have moved under a still pointer.
      f->UpdateHover();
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

void TApplication::Run() {
  if (FMainForm == nullptr) return;
  FMainForm->Show();
  while (!FTerminated) {
    TBackendEvent ev;
    if (!FBackend->PollEvent(ev)) {
      // The queue is empty: paint what is invalid, then wait, at most until the next timer is due.
      Idle();
      // A timer or paint handler may have ended the program; waiting now could block with nothing
      // left to come.
      if (FTerminated) break;
      if (const std::optional<uint32_t> wait = TimeToNextTimer()) {
        const TWaitResult r = FBackend->WaitEventTimeout(ev, *wait);
        if (r == TWaitResult::Closed) break;
        // No event was delivered, so ev must not be handled; the next round reaches Idle, which
        // fires the timer.
        if (r == TWaitResult::Timeout) continue;
      } else if (!FBackend->WaitEvent(ev)) {
        break;
      }
    }
    HandleEvent(ev);
  }
}
