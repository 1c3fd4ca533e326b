// Drag-and-drop and docking: the modes, states and events a control publishes for them, and the drag
// objects a drag carries from its source to its target.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/graphics/Types.h"
#include "platform/ui/core/Classes.h"

class TControl;
class TWinControl;

enum TDragMode : uint8_t { dmManual, dmAutomatic };
enum TDragKind : uint8_t { dkDrag, dkDock };
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// What a drag carries. A handler of OnStartDrag may hand in one of its own (it stays the handler's to
// free, after OnEndDrag); otherwise the drag makes a TDragControlObject and the events name the source
// control itself.
class TDragObject : public TObject {
 public:
  // The control under the pointer and the pointer in its client coordinates, as the last move left them.
  TControl* DragTarget() const { return FDragTarget; }
  TPoint DragTargetPos() const { return FDragTargetPos; }
  bool Dropped() const { return FDropped; }
  // The drag service's: where the drag is now, and whether it ended on a target that took it.
  void SetDragTarget(TControl* Target, TPoint Pos) {
    FDragTarget = Target;
    FDragTargetPos = Pos;
  }
  void SetDropped(bool Value) { FDropped = Value; }

 private:
  TControl* FDragTarget = nullptr;
  TPoint FDragTargetPos;
  bool FDropped = false;
};

class TDragControlObject : public TDragObject {
 public:
  explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
  TControl* Control() const { return FControl; }

 private:
  TControl* FControl;
};

class TDragDockObject : public TDragControlObject {
 public:
  using TDragControlObject::TDragControlObject;
};

using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockOverEvent =
    std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;

// How far the pointer moves, with the button held, before a drag that was not immediate starts.
inline constexpr int kDragThreshold = 5;

// The drag service's way to a control's drag handlers, which are the control's own (protected) business.
class TDragDispatch {
 public:
  static void StartDrag(TControl* Source, TDragObject*& DragObject);
  static void StartDock(TControl* Source, TDragDockObject*& DragObject);
  static void DragOver(TControl* Target, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  static void DragDrop(TControl* Target, TObject* Source, int X, int Y);
  static void EndDrag(TControl* Source, TObject* Target, int X, int Y);
  static void EndDock(TControl* Source, TObject* Target, int X, int Y);
};
