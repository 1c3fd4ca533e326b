// Forms: a form is one window of the window system, built from a form description. Its paint cycle
// lives in PaintCycle.cpp; what the pointer and the keys do on it, in its pointer router
// (PointerRouter.h) and key router (KeyRouting.h).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/ui/core/Application.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/ExtCtrls.h"

class TPointerRouter;
class TKeyRouter;

class TCustomForm;
using TFormMethod = void (TCustomForm::*)(TObject* Sender);

// What a form description holds: the values a designer set. Every value left out keeps the platform's
// default. The description is made at PixelsPerInch with the font's TextHeight; on a screen with
// another resolution the form scales its font, and its client size with the scaled font's text height.
struct TFormDescription {
  std::optional<int> Left, Top, ClientWidth, ClientHeight;
  std::optional<std::string> Caption;
  std::optional<TColor> Color;
  struct {
    std::optional<TFontCharset> Charset;
    std::optional<TColor> Color;
    std::optional<int> Height;
    std::optional<std::string> Name;
    std::optional<TFontStyles> Style;
  } Font;
  bool OldCreateOrder = false;
  TFormMethod OnCreate = nullptr;
  int PixelsPerInch = 96;
  int TextHeight = 13;
};

// An event handler that is a method of a form; a form description names it by the method's name.
struct TFormMethodThunk {
  TCustomForm* Form;
  TFormMethod Method;
  void operator()(TObject* Sender) const { (Form->*Method)(Sender); }
};

template <class TDerivedForm>
TFormMethod FormMethod(void (TDerivedForm::*Method)(TObject*)) {
  return static_cast<TFormMethod>(Method);
}

class TCustomForm : public TWinControl {
 public:
  // A form of the platform's defaults, for a description read as text (ReadComponentText) to fill in.
  explicit TCustomForm(TComponent* AOwner);
  // A form built in code from the values a designer set.
  TCustomForm(TComponent* AOwner, const TFormDescription& Description);
  ~TCustomForm() override;

  int ClientWidth() const override { return Width(); }
  int ClientHeight() const override { return Height(); }
  void SetClientWidth(int Value) { SetWidth(Value); }
  void SetClientHeight(int Value) { SetHeight(Value); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  int PixelsPerInch() const { return FPixelsPerInch; }
  int TextHeight() const { return FTextHeight; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  // The client area covers the screen, with no window frame.
  bool FullScreen() const { return FFullScreen; }
  void SetFullScreen(bool Value);
  // Set by a form description, which also says at which resolution it was made.
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  void SetPixelsPerInch(int Value);
  void SetTextHeight(int Value) { FTextHeight = Value; }
  // A description has been read: the form scales to the screen as one built in code does.
  void Loaded() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnClose;
  // Hears every key press of the form first, whatever has the focus; a handler that sets Handled ends the
  // key there (its repeats, what it types and its release go nowhere).
  std::function<void(TObject* Sender, uint16_t Key, TShiftState Shift, bool& Handled)> OnShortCut;
  // Asked when the user closes the window through the window system; false in CanClose keeps it open.
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  // The user minimised the window.
  TNotifyEvent OnMinimize;

  // Runs OnCreate; an error it raises goes to the application's error box and the program goes on.
  void DoCreate();
  // Creates the form's window (hidden) if it has none yet.
  void HandleNeeded();
  bool HandleAllocated() const override { return FWindow != nullptr; }
  void Show();
  void Close();
  // Brings the window back from the task bar, where the window system lets a program do that.
  void Restore();
  // Whether Key is held down now, pressed while the window had the keyboard; and how many keys are.
  bool KeyHeld(uint16_t Key) const;
  size_t KeysHeld() const;
  // Whether the form may close now: OnCloseQuery's answer, yes without one.
  bool CloseQuery();

  // The paint cycle: invalid areas collected here are erased and repainted when the queue is empty.
  void InvalidateRect(const TRect& R);
  const TRegion& UpdateRegion() const { return FUpdateRegion; }
  void PaintPending();
  // Device pixels drawn on the back surface that the screen has not got yet.
  void NoteDrawn(const TRect& DeviceRect);
  void PresentPending();
  // The window's own pixels where it lends them, else a surface of the form's: device pixels.
  TSurface BackSurface();
  // Device pixels per logical pixel of the window, the application's scale.
  const TDeviceScale& DeviceScale() const { return FScale; }
  // The application's scale changed: the window keeps its logical size and is drawn again at the new one.
  virtual void ScaleChanged();
  IBackendWindow* Window() const { return FWindow.get(); }

  // The parts of Control (form coordinates) that no visible sibling above it, or above one of its
  // parents, covers, inside every parent's client area.
  const TRegion& VisibleRegion(const TControl* Control);
  // The same in device pixels.
  const TRegion& DeviceVisibleRegion(const TControl* Control);
  void LayoutChanged() { ++FLayoutGeneration; }
  // Changes whenever what lies where on the form may have changed; never 0.
  uint64_t LayoutGeneration() const { return FLayoutGeneration; }

  void HandleEvent(const TBackendEvent& Event);
  // What the mouse and the fingers hold on the form; the route of each pointer event.
  TPointerRouter& Pointer() { return *FPointerRouter; }
  // The topmost visible control at a point of the client area, or none.
  TControl* ControlAtPos(TPoint P) const;
  TControl* MouseCapture() const;
  TControl* ControlUnderPointer() const;
  // The mouse as the last pointer event on the window left it, in client coordinates.
  TPoint PointerPos() const;
  // Moves the focus to the next (or previous) focusable control in tab order.
  void SelectNext(bool GoForward);
  // A control leaves the form's tree: forget every reference to it and its children.
  void ControlRemoved(TControl* Control);
  // The control's pointer shape changed; show it if the pointer is over the control.
  void CursorChanged(TControl* Control);

 protected:
  friend class TWinControl;
  void CMDialogKey(TMessage& Message) override;

 private:
  // Made at PixelsPerInch with the font's TextHeight, on a screen of another resolution the form scales
  // its font, and its client size with the scaled font's text height.
  void ScaleToScreen();
  void PaintControls(TWinControl* Parent, const TRegion& Update);
  // A back surface of the client size, all of it to be painted.
  void NewBackSurface();
  void WindowResized(int DeviceWidth, int DeviceHeight);
  // The device size that goes with the logical one: the screen's whole size in full screen.
  void DeviceSizeFromLogical();
  // The window where the form's bounds put it, in device pixels.
  void PlaceWindow();
  // The device pixels of the whole client area.
  TRect DeviceClientRect() const { return {0, 0, FDeviceWidth, FDeviceHeight}; }

  std::unique_ptr<TPointerRouter> FPointerRouter;
  std::unique_ptr<TKeyRouter> FKeyRouter;
  std::unique_ptr<IBackendWindow> FWindow;
  TDeviceScale FScale;
  int FDeviceWidth = 0;  // the client area's size in device pixels
  int FDeviceHeight = 0;
  std::vector<uint32_t> FBack;
  const uint32_t* FDirect = nullptr;  // the window's pixels last drawn into, or none
  bool FIconDue = false;              // the window was made before the icon was drawn
  TRegion FUpdateRegion;   // logical
  TRegion FPresentRegion;  // device
  TWinControl* FActiveControl = nullptr;
  TModalResult FModalResult = mrNone;
  bool FKeyPreview = false;
  bool FOldCreateOrder = false;
  bool FFullScreen = false;
  int FPixelsPerInch = 96;
  int FTextHeight = 13;
  uint64_t FLayoutGeneration = 1;
  struct TVisibleCache {
    uint64_t Generation = 0;
    TRegion Region;
    uint64_t DeviceGeneration = 0;
    TRegion Device;
  };
  // Node-based, so a region handed out stays put while others are added.
  std::unordered_map<const TControl*, TVisibleCache> FVisibleCache;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
};
