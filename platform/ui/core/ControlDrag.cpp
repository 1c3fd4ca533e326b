// Drag-and-drop and docking, the control's side: its events and their defaults. The drag itself is
// the application's drag service.
#include "platform/ui/core/Application.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Seams.h"

// ---------------------------------------------------------------------------------------------------
// TControl

void TControl::BeginDrag(bool Immediate, int Threshold) {
  if (Application && Application->DragService()) Application->DragService()->Begin(this, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) Application->DragService()->End(Drop);
}

bool TControl::Dragging() const {
  return Application && Application->DragService() && Application->DragService()->Source() == this;
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // A control that does not listen for drags refuses them.
  Accept = OnDragOver != nullptr;
  if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragDockObject*& DragObject) {
  if (OnStartDock) OnStartDock(this, DragObject);
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
  if (OnEndDock) OnEndDock(this, Target, X, Y);
}

// ---------------------------------------------------------------------------------------------------
// TDragDispatch

void TDragDispatch::StartDrag(TControl* Source, TDragObject*& DragObject) { Source->DoStartDrag(DragObject); }
void TDragDispatch::StartDock(TControl* Source, TDragDockObject*& DragObject) { Source->DoStartDock(DragObject); }
void TDragDispatch::DragOver(TControl* Target, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  Target->DragOver(Source, X, Y, State, Accept);
}
void TDragDispatch::DragDrop(TControl* Target, TObject* Source, int X, int Y) { Target->DragDrop(Source, X, Y); }
void TDragDispatch::EndDrag(TControl* Source, TObject* Target, int X, int Y) { Source->DoEndDrag(Target, X, Y); }
void TDragDispatch::EndDock(TControl* Source, TObject* Target, int X, int Y) { Source->DoEndDock(Target, X, Y); }
