// The drag in progress, if any: at most one at a time. It takes the pointer and the keys of the
// source's form from BeginDrag until the release, Escape or EndDrag.
#pragma once

#include <memory>

#include "platform/backend/Backend.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Seams.h"

class TCustomForm;

class TDragSession final : public TObject, public IDragService, public IControlObserver {
 public:
  TDragSession();
  ~TDragSession() override;
  // Makes a drag session the application's drag service, owned by the application.
  static void Install(TApplication& App);

  TControl* Source() const override { return FSource; }
  bool Started() const override { return FSource != nullptr && FMoving; }
  TCursor Cursor() const override;
  bool FollowsFinger() const override { return FSource != nullptr && FByFinger; }

  void Begin(TControl* Source, bool Immediate, int Threshold) override;
  void End(bool Drop) override;

  bool HandlePointer(TCustomForm* Form, const TBackendEvent& Event) override;
  bool HandleKey(const TBackendEvent& Event) override;
  bool FingerLost(TCustomForm* Form, int64_t Finger) override;
  // A control leaves its form: the drag forgets it, and a drag of it ends without events.
  void ControlRemoved(TControl* Control) override;

 private:
  void MoveTo(TPoint P);
  bool Over(TControl* Target, TDragState State);
  TObject* SourceArgument() const;
  void ShowShape();
  void Follow(TPoint P);
  void Release(TPoint P);

  TControl* FSource = nullptr;
  TCustomForm* FForm = nullptr;
  bool FDock = false;
  bool FMoving = false;  // past the threshold
  int FThreshold = kDragThreshold;
  // Begun by a finger's press: that finger moves and ends it, and the mouse goes on as before.
  bool FByFinger = false;
  int64_t FFinger = 0;
  TPoint FStart;
  TPoint FPos;
  TDragObject* FObject = nullptr;
  std::unique_ptr<TDragObject> FOwnObject;
  TControl* FTarget = nullptr;
  bool FAccepted = false;
};
