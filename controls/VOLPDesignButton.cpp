#include "controls/VOLPDesignButton.h"

#include <cmath>

#include "controls/ColorSchemes.h"
#include "platform/ui/core/Forms.h"

TColor TVOLPDesignButton::* const TVOLPDesignButton::kColorFields[ciCount] = {
    &TVOLPDesignButton::FColorFace,         &TVOLPDesignButton::FColorGrad,
    &TVOLPDesignButton::FColorDark,         &TVOLPDesignButton::FColorLight,
    &TVOLPDesignButton::FColorBorder,       &TVOLPDesignButton::FColorText,
    &TVOLPDesignButton::FOverColorFace,     &TVOLPDesignButton::FOverColorGrad,
    &TVOLPDesignButton::FOverColorDark,     &TVOLPDesignButton::FOverColorLight,
    &TVOLPDesignButton::FOverColorBorder,   &TVOLPDesignButton::FOverColorText,
    &TVOLPDesignButton::FDownColorFace,     &TVOLPDesignButton::FDownColorGrad,
    &TVOLPDesignButton::FDownColorDark,     &TVOLPDesignButton::FDownColorLight,
    &TVOLPDesignButton::FDownColorBorder,   &TVOLPDesignButton::FDownColorText,
    &TVOLPDesignButton::FDisabledColorFace, &TVOLPDesignButton::FDisabledColorGrad,
    &TVOLPDesignButton::FDisabledColorDark, &TVOLPDesignButton::FDisabledColorLight,
    &TVOLPDesignButton::FDisabledColorBorder, &TVOLPDesignButton::FDisabledColorText,
    &TVOLPDesignButton::FColorFocusRect,
};

TVOLPDesignButton::TVOLPDesignButton(TComponent* AOwner) : TCustomControl(AOwner) {
  SetWidth(75);
  SetHeight(25);
  FCtl3D = true;
  FGlyph = std::make_unique<TBitmap>();
  SetTransparentGlyph(true);
  SetTabStop(true);
  FSpacing = 4;
  FCancel = false;
  FDefault = false;
  FHotTrack = true;
  SetColorScheme(csNeoDesert);
  // White Grad colours for the hot, pressed and disabled faces, without leaving the scheme.
  FOverColorGrad = 0xFFFFFF;
  FDownColorGrad = 0xFFFFFF;
  FDisabledColorGrad = 0xFFFFFF;
}

TVOLPDesignButton::~TVOLPDesignButton() { FGlyph.reset(); }

void TVOLPDesignButton::SetColor(unsigned Index, TColor Value) {
  if (Index < ciCount) this->*kColorFields[Index] = Value;
  SetColorScheme(csCustom);
  Invalidate();
}

TColor TVOLPDesignButton::GetColor(unsigned Index) const {
  return Index < ciCount ? this->*kColorFields[Index] : clNone;
}

void TVOLPDesignButton::SetColorScheme(TColorScheme Value) {
  FColorScheme = Value;
  // A form description holds every colour itself, written before the scheme they came from.
  if (ComponentState().Contains(csLoading)) return;
  if (Value < csCustom) {
    const TSchemeColors& scheme = kColorSchemes[Value];
    for (const unsigned index : kSchemeWriteOrder)
      if (scheme.Colors[index] != kKeepColor) SetColor(index, scheme.Colors[index]);
    SetGradient(scheme.Gradient);
  }
  Invalidate();
  // The colour writes above passed through csCustom.
  FColorScheme = Value;
}

void TVOLPDesignButton::SetCtl3D(bool Value) {
  FCtl3D = Value;
  Invalidate();
}

void TVOLPDesignButton::SetLayout(TButtonLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TVOLPDesignButton::SetGlyph(const TBitmap* Value) {
  FGlyph->Assign(Value);
  Invalidate();
}

void TVOLPDesignButton::SetSpacing(int Value) {
  FSpacing = Value;
  Invalidate();
}

void TVOLPDesignButton::SetTransparentGlyph(bool Value) {
  FTransparentGlyph = Value;
  Invalidate();
}

void TVOLPDesignButton::SetGradient(bool Value) {
  FGradient = Value;
  Invalidate();
}

void TVOLPDesignButton::SetDefault(bool Value) {
  FDefault = Value;
  if (HandleAllocated())
    if (TCustomForm* form = GetParentForm(this, true))
      form->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(form->ActiveControl()));
}

void TVOLPDesignButton::CMTextChanged(TMessage&) { Invalidate(); }

void TVOLPDesignButton::CMFontChanged(TMessage&) { Invalidate(); }

void TVOLPDesignButton::CMEnabledChanged(TMessage& Message) {
  TCustomControl::CMEnabledChanged(Message);
  Invalidate();
}

