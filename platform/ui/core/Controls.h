// TControl, TWinControl and TCustomControl: the control classes, their properties, and message
// dispatch. A subclass overrides one virtual handler per message and calls the base handler itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Canvas.h"
#include "platform/ui/core/Classes.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/layout/LayoutTypes.h"
#include "platform/ui/core/DragDrop.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/PointerInfo.h"
#include "platform/ui/core/ShiftState.h"
#include "platform/ui/core/UiFwd.h"

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

// Gestures of fingers. Zoom: two fingers on one control, pinched together or spread apart.
enum TGestureID : uint8_t { igiZoom };
enum TInteractiveGestureFlag : uint8_t { gfBegin, gfEnd };
using TInteractiveGestureFlags = Set<TInteractiveGestureFlag>;
struct TGestureEventInfo {
  TGestureID GestureID = igiZoom;
  TInteractiveGestureFlags Flags;
  // Zoom: the middle of the two fingers, in the control's parent's client coordinates (the control itself
  // may be moving), and how far apart they are.
  TPoint Location;
  int Distance = 0;
};
using TGestureEvent = std::function<void(TObject* Sender, const TGestureEventInfo& EventInfo, bool& Handled)>;

using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;

enum class TAccessibleRole : uint8_t { None, PushButton };

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual int ClientWidth() const { return FWidth; }
  virtual int ClientHeight() const { return FHeight; }
  TRect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }
  // Where the control's client (0, 0) lies in its form's client area.
  TPoint FormOrigin() const;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Puts the control above (or below) the others of its parent: drawn over them, found first under the
  // pointer. The tab order stays.
  void BringToFront();
  void SendToBack();
  // The control's place among its parent's controls, 0 the bottom; a place past the top is the top.
  int StackIndex() const;
  void SetStackIndex(int Index);
  // Visible, and so is every parent up to a form.
  bool Showing() const;

  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value);
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value) { SetCaption(Value); }

  TFont* Font() { return &FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);

  // What a screen reader is told of the control: a role (None: it is not shown to one), a name (set,
  // else the caption without its accelerator marks), whether it is pressed, and its one action (a
  // click, unless the control does otherwise). Its place on the screen is ScreenRect.
  virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::None; }
  std::string AccessibleName() const;
  void SetAccessibleName(std::string Value) { FAccessibleName = std::move(Value); }
  virtual bool AccessiblePressed() const { return false; }
  virtual void AccessibleAction() { Click(); }
  // The control in the screen's device pixels.
  TRect ScreenRect() const;

  // An overlay is drawn over its siblings and hides only its Shape (in its own coordinates) of them;
  // the pointer passes through it to what lies beneath (a highlight, a countdown drawn on a picture).
  virtual bool Overlay() const { return false; }
  virtual TRegion Shape() const { return TRegion(ClientRect()); }

  // Delivers a message at once and returns its Result.
  LRESULT Perform(uint32_t Msg, WPARAM WParam, LPARAM LParam);
  virtual void WndProc(TMessage& Message);

  // Asks for a repaint of the whole control later; nothing while it has no window.
  virtual void Invalidate();
  // Whether the control's form has created its window and the control is attached to it.
  virtual bool HandleAllocated() const;

  // The form the control lies on: the outermost one when TopForm, else the nearest.
  TCustomForm* ParentForm(bool TopForm = true) const;

  // Place in the parent, size limits, reading order, hints and help (ControlLayout.cpp, Align.cpp).
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool Value);
  TMargins* Margins() { return &FMargins; }
  const TMargins* Margins() const { return &FMargins; }
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() { return &FConstraints; }
  const TSizeConstraints* Constraints() const { return &FConstraints; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }
  const std::string& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const std::string& Value);
  THelpContext HelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value);
  // The component has been read from a form description and all its properties are set.
  void Loaded() override;

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

  // --- Context menu and drag-and-drop (ContextPopup.cpp, ControlDrag.cpp; the drag is the drag service) ---
  TPoint ClientToScreen(TPoint P) const;
  TPoint ScreenToClient(TPoint P) const;
  TCustomPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TCustomPopupMenu* Value);
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // Starts a drag of this control now, or once the pointer has moved Threshold pixels (-1: the
  // platform's) with the button held.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped on the target under the pointer if Drop and it accepts.
  void EndDrag(bool Drop);
  bool Dragging() const;
  // The left press that holds the control now, as its message told it (where, and by which finger);
  // null when none does. A drag begun during the press follows the pointer that made it.
  const TPointerInfo* Press() const { return FPress.Pressed ? &FPress.Info : nullptr; }
  TContextPopupEvent OnContextPopup;
  // A gesture on the control; Handled keeps the control's own handling of it from running.
  TGestureEvent OnGesture;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TEndDragEvent OnEndDrag;
  TStartDragEvent OnStartDrag;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;
  // --- end of context menu and drag-and-drop ---

 protected:
  friend class TWinControl;
  friend class TCustomForm;
  friend class TDragDispatch;

  // Context menu and drag-and-drop.
  virtual void WMContextMenu(TMessage& Message);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // Gestures: OnGesture first, then, unless it handled the gesture, the control's own handling.
  virtual void CMGesture(TMessage& Message);
  virtual void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int X, int Y);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DoStartDock(TDragDockObject*& DragObject);
  virtual void DoEndDock(TObject* Target, int X, int Y);

  virtual void Click();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMCursorChanged(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);
  virtual void CMShowHintChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void WMMouseDown(TMessage& Message, TMouseButton Button);
  virtual void WMMouseMove(TMessage& Message);
  virtual void WMMouseUp(TMessage& Message, TMouseButton Button);
  virtual void DefaultHandler(TMessage& Message);

  // Bounds, visibility or stacking changed: what lies where on the form must be worked out again.
  void LayoutChanged();
  // The form asks for this rectangle (form client coordinates) to be repainted.
  void InvalidateFormRect(const TRect& R) const;

  bool FClicked = false;  // a left press on the control awaits its release

 private:
  struct {
    bool Pressed = false;
    TPointerInfo Info;
  } FPress;

 private:
  TWinControl* FParent = nullptr;
  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  bool FParentFont = true;
  std::string FText;
  std::string FAccessibleName;
  TFont FFont;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
  TBasicAction* FAction = nullptr;

  // Where the control stood, and how large its parent's client area was, when it was last placed by
  // anything but its anchors: anchoring works from these, so repeated resizes do not drift.
  void UpdateAnchorRules();
  void ApplyAnchors();
  void RequestAlign();
  TAlign FAlign = alNone;
  bool FAlignWithMargins = false;
  TMargins FMargins;
  TAnchors FAnchors{akLeft, akTop};
  TSizeConstraints FConstraints;
  TRect FAnchorBounds;
  int FAnchorParentWidth = 0;
  int FAnchorParentHeight = 0;
  bool FArranging = false;  // the parent is placing the control: its anchor rules stay
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::string FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  THelpType FHelpType = htContext;
  std::string FHelpKeyword;
  THelpContext FHelpContext = 0;
  TCustomPopupMenu* FPopupMenu = nullptr;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TCursor FDragCursor = crDrag;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // Children in stacking order: the first is at the bottom, the last on top.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  int TabOrder() const;
  void SetTabOrder(int Value);
  // The focusable children in tab order.
  std::vector<TWinControl*> TabList() const;

  // Whether typed characters are the control's own input rather than accelerators.
  virtual bool WantsChars() const { return false; }
  // The control's window, for the window system's calls.
  TWinControl* Handle() { return this; }

  // Places the aligned children, then the anchored ones, in the current client area. Runs whenever
  // the client size changes, and when an aligned child's size, visibility or alignment changes.
  void Realign();
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;

  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // Docking (ControlDrag.cpp, and the drag service): a docking drag dropped here makes the dragged control a child.
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool Value) { FDockSite = Value; }
  TDockOverEvent OnDockOver;
  TDockDropEvent OnDockDrop;

  void WndProc(TMessage& Message) override;

 protected:
  friend class TControl;
  friend class TCustomForm;

  void CMEnabledChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMBiDiModeChanged(TMessage& Message) override;
  void CMShowHintChanged(TMessage& Message) override;
  virtual void WMSetFocus(TMessage& Message);
  virtual void WMKillFocus(TMessage& Message);
  virtual void WMKeyDown(TMessage& Message);
  virtual void WMKeyUp(TMessage& Message);
  virtual void WMChar(TMessage& Message);
  virtual void WMSysKeyDown(TMessage& Message);
  virtual void WMSysKeyUp(TMessage& Message);
  virtual void CMDialogKey(TMessage& Message);
  virtual void CMDialogChar(TMessage& Message);
  virtual void WMPaint(TMessage& Message);

  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);

 private:
  void InsertControl(TControl* C);
  void RemoveControl(TControl* C);
  // Moves C, a child, to the top (or the bottom) of the stacking order.
  void RestackControl(TControl* C, bool Top);
  void PlaceControl(TControl* C, int Index);
  void OfferToChildren(TMessage& Message);

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FDockSite = false;
  bool FRealigning = false;
};

// A windowed control that paints itself on its Canvas in Paint.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;

  // Draws on the form's back surface at the control's place, clipped to the parts of the control that
  // nothing covers.
  TCanvas* Canvas() { return FCanvas.get(); }

  virtual void Paint();

 protected:
  void WMPaint(TMessage& Message) override;

 private:
  std::unique_ptr<TCanvas> FCanvas;
};

// Whether Control is Outer or lies inside it.
bool IsWithin(const TControl* Control, const TControl* Outer);

using HWND = TWinControl*;
// Asks for a repaint of the rectangle of the window (all of it when none); the background is always
// erased first, in the form's colour.
void InvalidateRect(HWND Window, const TRect* R, bool Erase);

// The form the control lies on: the outermost one when TopForm, else the nearest; none when the
// outermost control is not a form.
TCustomForm* GetParentForm(const TControl* Control, bool TopForm = true);
