#include "platform/ui/Application.h"

#include <algorithm>

#include "platform/system/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ShiftState.h"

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
  Application = nullptr;
  SetModifiersAtEvent(0);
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
  FBackend->ShowMessageBox(FTitle, text, true);
}

void TApplication::HandleEvent(const TBackendEvent& Event) {
  SetModifiersAtEvent(Event.Modifiers);
  // Ends the program the way closing the main window does.
  if (Event.Kind == TBackendEventKind::Terminate) {
    if (FMainForm)
      FMainForm->Close();
    else
      Terminate();
    return;
  }
  for (TCustomForm* f : FForms)
    if (f->Window() && f->Window()->Id() == Event.WindowId) {
      try {
        f->HandleEvent(Event);
      } catch (const std::exception& e) {
        HandleException(e);
      }
      return;
    }
}

void TApplication::Idle() {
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
      // The queue is empty: paint what is invalid, then wait.
      Idle();
      if (FTerminated || !FBackend->WaitEvent(ev)) break;
    }
    HandleEvent(ev);
  }
}
