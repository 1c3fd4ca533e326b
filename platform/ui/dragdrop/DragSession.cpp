// The drag in progress: the application's drag service.
#include "platform/ui/dragdrop/DragSession.h"

#include <cstdlib>

#include "platform/backend/VirtualKeys.h"
#include "platform/ui/core/Forms.h"

// ---------------------------------------------------------------------------------------------------
// TDragSession

TDragSession::TDragSession() = default;

TDragSession::~TDragSession() {
  if (!Application) return;
  Application->RemoveControlObserver(this);
  if (Application->DragService() == this) Application->SetDragService(nullptr);
}

void TDragSession::Install(TApplication& App) {
  if (App.Service<TDragSession>()) return;
  auto session = std::make_unique<TDragSession>();
  App.AddControlObserver(session.get());
  App.SetDragService(session.get());
  App.AddService(std::move(session));
}

TCursor TDragSession::Cursor() const {
  if (!FSource || !FMoving) return crDefault;
  return FTarget && FAccepted ? FSource->DragCursor() : crNoDrop;
}

void TDragSession::Begin(TControl* Source, bool Immediate, int Threshold) {
  if (FSource || !Source) return;
  TCustomForm* form = GetParentForm(Source, true);
  if (!form || !form->HandleAllocated()) return;
  FSource = Source;
  FForm = form;
  FDock = Source->DragKind() == dkDock;
  FThreshold = Threshold < 0 ? kDragThreshold : Threshold;
  // The pointer whose press holds the control leads the drag: a finger, or else the mouse.
  const TPointerInfo* press = Source->Press();
  FByFinger = press && press->ByFinger;
  FFinger = FByFinger ? press->Finger : 0;
  FStart = FByFinger ? press->FormPos : form->PointerPos();
  FPos = FStart;
  FMoving = false;
  FTarget = nullptr;
  FAccepted = false;
  if (FDock) {
    TDragDockObject* object = nullptr;
    TDragDispatch::StartDock(Source, object);
    if (!object) FOwnObject = std::make_unique<TDragDockObject>(Source);
    FObject = object ? object : FOwnObject.get();
  } else {
    TDragObject* object = nullptr;
    TDragDispatch::StartDrag(Source, object);
    if (!object) FOwnObject = std::make_unique<TDragControlObject>(Source);
    FObject = object ? object : FOwnObject.get();
  }
  // The start handler may have ended the drag already.
  if (FSource != Source || !Immediate) return;
  FMoving = true;
  MoveTo(FPos);
}

TObject* TDragSession::SourceArgument() const {
  return FObject == FOwnObject.get() ? static_cast<TObject*>(FSource) : FObject;
}

bool TDragSession::Over(TControl* Target, TDragState State) {
  const TPoint o = Target->FormOrigin();
  const int x = FPos.X - o.X;
  const int y = FPos.Y - o.Y;
  bool accept = false;
  if (FDock) {
    auto* site = static_cast<TWinControl*>(Target);
    accept = true;
    if (site->OnDockOver) site->OnDockOver(site, static_cast<TDragDockObject*>(FObject), x, y, State, accept);
  } else {
    TDragDispatch::DragOver(Target, SourceArgument(), x, y, State, accept);
  }
  return accept;
}

namespace {

// The dock site a docking drag at this control would go to: it or the nearest parent that is one,
// never the dragged control or anything inside it.
TControl* DockSiteAt(TControl* Hit, const TControl* Source) {
  for (TControl* c = Hit; c; c = c->Parent())
    if (auto* w = dynamic_cast<TWinControl*>(c); w && w->DockSite() && !IsWithin(w, Source)) return w;
  return nullptr;
}

}  // namespace

void TDragSession::MoveTo(TPoint P) {
  FPos = P;
  TControl* hit = FForm->ControlAtPos(P);
  if (FDock) hit = DockSiteAt(hit, FSource);
  if (hit != FTarget) {
    TControl* old = FTarget;
    FTarget = nullptr;
    FAccepted = false;
    if (old) Over(old, dsDragLeave);
    // The leave handler may have ended the drag.
    if (!FSource) return;
    FTarget = hit;
    if (hit) FAccepted = Over(hit, dsDragEnter);
  } else if (hit) {
    FAccepted = Over(hit, dsDragMove);
  }
  if (!FSource) return;
  TPoint targetPos = FObject->DragTargetPos();
  if (FTarget) {
    const TPoint o = FTarget->FormOrigin();
    targetPos = {P.X - o.X, P.Y - o.Y};
  }
  FObject->SetDragTarget(FTarget, targetPos);
  ShowShape();
}

void TDragSession::ShowShape() {
  if (!FForm || FByFinger) return;
  // The form shows the shape of the control that owns the pointer: the capture, else the one under it.
  TControl* shown = FForm->MouseCapture() ? FForm->MouseCapture() : FForm->ControlUnderPointer();
  FForm->CursorChanged(shown ? shown : FForm);
}

void TDragSession::End(bool Drop) {
  if (!FSource) return;
  // The drag is over before any handler runs, so that they may start another.
  TControl* source = FSource;
  TCustomForm* form = FForm;
  TControl* target = FMoving ? FTarget : nullptr;
  const bool accepted = Drop && target && FAccepted;
  const bool dock = FDock;
  TObject* sourceArg = SourceArgument();
  auto* dockObject = dock ? static_cast<TDragDockObject*>(FObject) : nullptr;
  const std::unique_ptr<TDragObject> own = std::move(FOwnObject);
  TPoint local{0, 0};
  if (target) {
    const TPoint o = target->FormOrigin();
    local = {FPos.X - o.X, FPos.Y - o.Y};
  }
  FObject->SetDropped(accepted);
  FSource = nullptr;
  FForm = nullptr;
  FObject = nullptr;
  FTarget = nullptr;
  FAccepted = false;
  FMoving = false;
  form->CursorChanged(form->ControlUnderPointer() ? form->ControlUnderPointer() : form);

  if (target) {
    if (dock) {
      auto* site = static_cast<TWinControl*>(target);
      bool ignored = false;
      if (site->OnDockOver) site->OnDockOver(site, dockObject, local.X, local.Y, dsDragLeave, ignored);
    } else {
      bool ignored = false;
      TDragDispatch::DragOver(target, sourceArg, local.X, local.Y, dsDragLeave, ignored);
    }
  }
  if (!accepted) {
    if (dock)
      TDragDispatch::EndDock(source, nullptr, 0, 0);
    else
      TDragDispatch::EndDrag(source, nullptr, 0, 0);
    return;
  }
  if (dock) {
    auto* site = static_cast<TWinControl*>(target);
    source->SetParent(site);
    source->SetBounds(local.X, local.Y, source->Width(), source->Height());
    if (site->OnDockDrop) site->OnDockDrop(site, dockObject, local.X, local.Y);
    TDragDispatch::EndDock(source, site, local.X, local.Y);
  } else {
    TDragDispatch::DragDrop(target, sourceArg, local.X, local.Y);
    TDragDispatch::EndDrag(source, target, local.X, local.Y);
  }
}

void TDragSession::Follow(TPoint P) {
  if (!FMoving && std::abs(P.X - FStart.X) < FThreshold && std::abs(P.Y - FStart.Y) < FThreshold) {
    FPos = P;
    return;
  }
  FMoving = true;
  MoveTo(P);
}

void TDragSession::Release(TPoint P) {
  if (FMoving && (P.X != FPos.X || P.Y != FPos.Y)) MoveTo(P);
  End(true);
}

bool TDragSession::HandlePointer(TCustomForm* Form, const TBackendEvent& Event) {
  if (!FSource || Form != FForm) return false;
  const TPoint p{Event.X, Event.Y};
  if (FByFinger) {
    // Other fingers and the mouse go on with what they do.
    if (!IsTouchEvent(Event) || Event.Finger != FFinger) return false;
    switch (Event.Kind) {
      case TBackendEventKind::TouchMove: Follow(p); return true;
      case TBackendEventKind::TouchUp: Release(p); return true;
      case TBackendEventKind::TouchCancel: End(false); return true;
      default: return false;
    }
  }
  switch (Event.Kind) {
    case TBackendEventKind::MouseMove: Follow(p); return true;
    case TBackendEventKind::MouseUp: Release(p); return true;
    case TBackendEventKind::MouseDown: return true;
    case TBackendEventKind::PointerLeftWindow:
      if (FMoving) MoveTo({-1, -1});
      return false;
    default: return false;
  }
}

bool TDragSession::FingerLost(TCustomForm* Form, int64_t Finger) {
  if (!FSource || Form != FForm || !FByFinger || Finger != FFinger) return false;
  End(false);
  return true;
}

bool TDragSession::HandleKey(const TBackendEvent& Event) {
  if (!FSource) return false;
  if (Event.Kind == TBackendEventKind::KeyDown && Event.VirtualKey == VK_ESCAPE) End(false);
  return true;
}

void TDragSession::ControlRemoved(TControl* Control) {
  if (Control == FForm && Control->ComponentState().Contains(csDestroying)) {
    FSource = nullptr;
    FForm = nullptr;
    FObject = nullptr;
    FOwnObject.reset();
    FTarget = nullptr;
    FMoving = false;
    return;
  }
  if (IsWithin(FTarget, Control)) {
    FTarget = nullptr;
    FAccepted = false;
    if (FObject) FObject->SetDragTarget(nullptr, FObject->DragTargetPos());
  }
  if (IsWithin(FSource, Control)) {
    // A docked control changes parent while its drag ends: only a control that leaves for good counts.
    if (Control->ComponentState().Contains(csDestroying)) {
      FSource = nullptr;
      FForm = nullptr;
      FObject = nullptr;
      FOwnObject.reset();
      FMoving = false;
    }
  }
}
