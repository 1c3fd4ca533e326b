// TVOLPDesignButton: a self-painted picture button with a graded face, a border, raised edges, a glyph
// and a caption, four looks, colour schemes, and moving and resizing by the pointer at run time.
#pragma once

#include <memory>

#include "controls/ButtonTypes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/streaming/Streaming.h"

class TVOLPDesignButton : public TCustomControl {
 public:
  explicit TVOLPDesignButton(TComponent* AOwner);
  ~TVOLPDesignButton() override;

  // The colour write method: stores the colour of index Index (nothing for an index past 24),
  // switches the scheme to csCustom and asks for a repaint.
  void SetColor(unsigned Index, TColor Value);
  TColor GetColor(unsigned Index) const;

#define PB_COLOR_PROPERTY(Name, Index)                   \
  TColor Name() const { return F##Name; }                \
  void Set##Name(TColor Value) { SetColor(Index, Value); }
  PB_COLOR_PROPERTY(ColorFace, 0)
  PB_COLOR_PROPERTY(ColorGrad, 1)
  PB_COLOR_PROPERTY(ColorDark, 2)
  PB_COLOR_PROPERTY(ColorLight, 3)
  PB_COLOR_PROPERTY(ColorBorder, 4)
  PB_COLOR_PROPERTY(ColorText, 5)
  PB_COLOR_PROPERTY(OverColorFace, 6)
  PB_COLOR_PROPERTY(OverColorGrad, 7)
  PB_COLOR_PROPERTY(OverColorDark, 8)
  PB_COLOR_PROPERTY(OverColorLight, 9)
  PB_COLOR_PROPERTY(OverColorBorder, 10)
  PB_COLOR_PROPERTY(OverColorText, 11)
  PB_COLOR_PROPERTY(DownColorFace, 12)
  PB_COLOR_PROPERTY(DownColorGrad, 13)
  PB_COLOR_PROPERTY(DownColorDark, 14)
  PB_COLOR_PROPERTY(DownColorLight, 15)
  PB_COLOR_PROPERTY(DownColorBorder, 16)
  PB_COLOR_PROPERTY(DownColorText, 17)
  PB_COLOR_PROPERTY(DisabledColorFace, 18)
  PB_COLOR_PROPERTY(DisabledColorGrad, 19)
  PB_COLOR_PROPERTY(DisabledColorDark, 20)
  PB_COLOR_PROPERTY(DisabledColorLight, 21)
  PB_COLOR_PROPERTY(DisabledColorBorder, 22)
  PB_COLOR_PROPERTY(DisabledColorText, 23)
  PB_COLOR_PROPERTY(ColorFocusRect, 24)
#undef PB_COLOR_PROPERTY

  TColorScheme ColorScheme() const { return FColorScheme; }
  void SetColorScheme(TColorScheme Value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // The button's own bitmap; changing it in place shows at the next repaint.
  TBitmap* Glyph() const { return FGlyph.get(); }
  // Copies Value into the button's own bitmap; none empties it.
  void SetGlyph(const TBitmap* Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool TransparentGlyph() const { return FTransparentGlyph; }
  void SetTransparentGlyph(bool Value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool Value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value) { FCancel = Value; }
  bool Default() const { return FDefault; }
  // Stores the value, then tells the form that the focus picture may have changed.
  void SetDefault(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value) { FHotTrack = Value; }

  // The published properties, for form descriptions.
  static const TClassInfo& ClassInfo();

  // Sets Control's pointer shape to the resize a left press at (X, Y) would start.
  void UpdateSizingCursor(TControl* Control, int X, int Y);

  void Paint() override;
  // A vertical gradient from StartColor at the top, one line per row (and one more).
  void DrawGradient(TCanvas* ACanvas, const TRect& ARect, TColor StartColor, TColor EndColor);

  // A screen reader's view: a push button, pressed while it looks pressed; its action is what Space does.
  TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PushButton; }
  bool AccessiblePressed() const override { return FVisualState == vsDown; }
  void AccessibleAction() override;

 protected:
  void CMTextChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMEnabledChanged(TMessage& Message) override;
  void Click() override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  // Two fingers pinching or spreading the picture: it grows or shrinks about their middle and goes along
  // with it, no side below the smallest size.
  void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) override;
  void WMSetFocus(TMessage& Message) override;
  void WMKillFocus(TMessage& Message) override;
  void WMKeyUp(TMessage& Message) override;
  void WMKeyDown(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void CMDialogChar(TMessage& Message) override;

  int32_t FAnchorX = 0;
  int32_t FAnchorY = 0;
  TSizingZone FSizingZone = szNone;
  // Where a pinch began: the bounds, the fingers' middle and their distance then.
  TRect FPinchBounds;
  TPoint FPinchMiddle;
  int FPinchDistance = 0;
  TColor FColorFace = 0;
  TColor FColorGrad = 0;
  TColor FColorBorder = 0;
  TColor FColorLight = 0;
  TColor FColorDark = 0;
  TColor FColorText = 0;
  TColor FOverColorFace = 0;
  TColor FOverColorGrad = 0;
  TColor FOverColorBorder = 0;
  TColor FOverColorLight = 0;
  TColor FOverColorDark = 0;
  TColor FOverColorText = 0;
  TColor FDownColorFace = 0;
  TColor FDownColorGrad = 0;
  TColor FDownColorBorder = 0;
  TColor FDownColorLight = 0;
  TColor FDownColorDark = 0;
  TColor FDownColorText = 0;
  TColor FDisabledColorFace = 0;
  TColor FDisabledColorGrad = 0;
  TColor FDisabledColorBorder = 0;
  TColor FDisabledColorLight = 0;
  TColor FDisabledColorDark = 0;
  TColor FDisabledColorText = 0;
  TColor FColorFocusRect = 0;
  bool FFocused = false;
  TColorScheme FColorScheme = csNeoDesert;
  bool FCtl3D = false;
  TButtonLayout FLayout = blGlyphLeft;
  std::unique_ptr<TBitmap> FGlyph;
  bool FTransparentGlyph = false;
  bool FGradient = false;
  int32_t FSpacing = 0;
  TModalResult FModalResult = 0;
  bool FCancel = false;
  bool FDefault = false;
  bool FHotTrack = false;
  bool FPressed = false;
  TButtonVisualState FVisualState = vsNormal;

 private:
  // The colour fields by colour index.
  static TColor TVOLPDesignButton::* const kColorFields[ciCount];
};
