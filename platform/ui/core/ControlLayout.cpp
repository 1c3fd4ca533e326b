// A control's margins, size constraints, reading order, hints and help properties.
#include <algorithm>

#include "platform/ui/core/Controls.h"

// ---------------------------------------------------------------------------------------------------
// TControl: alignment, anchors, constraints

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  const TAlign old = FAlign;
  FAlign = Value;
  // A control leaving its alignment keeps the place it was given; from there its anchors hold.
  if (Value == alNone) UpdateAnchorRules();
  if (old != alNone || Value != alNone) RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (Value == FAlignWithMargins) return;
  FAlignWithMargins = Value;
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

// ---------------------------------------------------------------------------------------------------
// TControl: reading order, inherited from the parent like the font

void TControl::SetBiDiMode(TBiDiMode Value) {
  FParentBiDiMode = false;
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  if (Value && FParent) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;  // taking the parent's mode is not a mode of our own
}

void TWinControl::CMBiDiModeChanged(TMessage& Message) {
  TControl::CMBiDiModeChanged(Message);
  for (TControl* c : FControls) c->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

// ---------------------------------------------------------------------------------------------------
// TControl: hints and help

void TControl::SetShowHint(bool Value) {
  FParentShowHint = false;
  if (Value == FShowHint) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (Value == FParentShowHint) return;
  FParentShowHint = Value;
  if (Value && FParent) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::CMShowHintChanged(TMessage&) {}

void TControl::CMParentShowHintChanged(TMessage&) {
  if (!FParentShowHint || !FParent) return;
  SetShowHint(FParent->ShowHint());
  FParentShowHint = true;
}

void TWinControl::CMShowHintChanged(TMessage& Message) {
  TControl::CMShowHintChanged(Message);
  for (TControl* c : FControls) c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// Giving a keyword or a context chooses that kind of help, except while a form description sets both
// from what was stored.
void TControl::SetHelpKeyword(const std::string& Value) {
  if (!ComponentState().Contains(csLoading)) FHelpType = htKeyword;
  FHelpKeyword = Value;
}

void TControl::SetHelpContext(THelpContext Value) {
  if (!ComponentState().Contains(csLoading)) FHelpType = htContext;
  FHelpContext = Value;
}
