// The core's classes by name only: core headers that need one another's types but not their insides
// include this instead of each other, so the one include cycle of the core stays inside Controls.h,
// Forms.h and Application.h.
#pragma once

class TObject;
class TComponent;
class TControl;
class TWinControl;
class TCustomControl;
class TCustomForm;
class TApplication;
class TBasicAction;
class TTimer;
class TCustomPopupMenu;
class TDragObject;
class TDragDockObject;
class IInputFilter;
class IControlObserver;
class IAccessibleAlert;
class IDragService;
class IMessageBox;
struct TBackendEvent;
