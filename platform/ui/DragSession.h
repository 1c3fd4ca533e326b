// The drag in progress, if any: at most one at a time. It takes the pointer and the keys of the
// source's form from BeginDrag until the release, Escape or EndDrag.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"
#include "platform/ui/Controls.h"

class TCustomForm;

class TDragSession {
 public:
  TDragSession();
  ~TDragSession();

  TControl* Source() const { return FSource; }
  // A drag is on and past its threshold; its pointer shape is Cursor().
  bool Started() const { return FSource != nullptr && FMoving; }
  TCursor Cursor() const;

  void Begin(TControl* Source, bool Immediate, int Threshold);
  void End(bool Drop);

  // Events of the form's window; true when the drag used them up.
  bool HandlePointer(TCustomForm* Form, const TBackendEvent& Event);
  bool HandleKey(const TBackendEvent& Event);
  // A control leaves its form: the drag forgets it, and a drag of it ends without events.
  void ControlRemoved(TControl* Control);

 private:
  void MoveTo(TPoint P);
  bool Over(TControl* Target, TDragState State);
  TObject* SourceArgument() const;
  void ShowShape();

  TControl* FSource = nullptr;
  TCustomForm* FForm = nullptr;
  bool FDock = false;
  bool FMoving = false;  // past the threshold
  int FThreshold = kDragThreshold;
  TPoint FStart;
  TPoint FPos;
  TDragObject* FObject = nullptr;
  std::unique_ptr<TDragObject> FOwnObject;
  TControl* FTarget = nullptr;
  bool FAccepted = false;
};
