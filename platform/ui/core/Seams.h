// The seams by which the parts above the core plug into it: popups, menus, hints and drag-and-drop
// register here, so the core calls them without knowing them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/Types.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/UiFwd.h"

// Sees each event of the window system before the forms, in the order the filters were added.
class IInputFilter {
 public:
  virtual ~IInputFilter() = default;
  // True when the filter used the event up: no other filter and no form sees it.
  virtual bool FilterEvent(const TBackendEvent& Event) = 0;
  // A form has handled an event; what lies under the pointer may have changed.
  virtual void FormEventHandled(TCustomForm& /*Form*/) {}
};

// A message box as a screen reader meets it: a title, a text, one button.
class IAccessibleAlert {
 public:
  virtual ~IAccessibleAlert() = default;
  virtual std::string AlertTitle() const = 0;
  virtual std::string AlertText() const = 0;
  virtual std::string ButtonName() const = 0;
  // In the screen's device pixels; empty while there is no window.
  virtual TRect WindowScreenRect() const = 0;
  virtual TRect ButtonScreenRect() const = 0;
  // What a click on the button does.
  virtual void PressButton() = 0;
};

// Told when a control leaves its form's tree for good or for a while (a form being destroyed is one),
// and, for a screen reader's sake, when the focus moves and when a message box comes and goes.
class IControlObserver {
 public:
  virtual ~IControlObserver() = default;
  virtual void ControlRemoved(TControl* Control) = 0;
  // The form's focused control is now Control (null: none).
  virtual void FocusChanged(TCustomForm& /*Form*/, TWinControl* /*Control*/) {}
  virtual void AlertShown(IAccessibleAlert& /*Alert*/) {}
  virtual void AlertClosed(IAccessibleAlert& /*Alert*/) {}
};

// The drag in progress, if any; the core's BeginDrag and EndDrag start and end it, and the form hands
// it the pointer and the keys while it runs.
class IDragService {
 public:
  virtual ~IDragService() = default;
  virtual TControl* Source() const = 0;
  // A drag is on and past its threshold; its pointer shape is Cursor().
  virtual bool Started() const = 0;
  virtual TCursor Cursor() const = 0;
  // The drag follows a finger, not the mouse: the pointer's shape is not its to show.
  virtual bool FollowsFinger() const = 0;
  virtual void Begin(TControl* Source, bool Immediate, int Threshold) = 0;
  virtual void End(bool Drop) = 0;
  // Pointer and touch events of the form's window; true when the drag used them up.
  virtual bool HandlePointer(TCustomForm* Form, const TBackendEvent& Event) = 0;
  virtual bool HandleKey(const TBackendEvent& Event) = 0;
  // Something else took the finger's lift (an open menu): a drag that follows it ends without a drop.
  // True when the drag followed that finger.
  virtual bool FingerLost(TCustomForm* Form, int64_t Finger) = 0;
};

// Shows the application's message boxes: ShowMessage and the error box. Without one, the window
// system's own box shows them.
class IMessageBox {
 public:
  virtual ~IMessageBox() = default;
  // Modal: returns when the user has closed the box (or the program is ending).
  virtual void ShowMessageBox(const std::string& Title, const std::string& Text, bool IsError) = 0;
};
