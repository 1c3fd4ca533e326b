// A control's margins, size constraints, reading order, hints and help properties.
#include <algorithm>

#include "platform/system/SysUtils.h"
#include "platform/ui/Controls.h"

namespace {

// Throws on a negative value. The setters call it before they store anything, so a refused value
// leaves the object as it was.
void CheckSize(int Value, const char* What) {
  if (Value < 0) throw EInvalidOperation(std::string(What) + " cannot be negative (" + IntToStr(Value) + ").");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TMargins and TSizeConstraints

void TMargins::Change(int& Field, int Value) {
  CheckSize(Value, "A margin");
  // An unchanged margin raises no OnChange, which spares the listener needless work.
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange();
}

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  // All four are checked before the first is stored, so one bad value changes none of them.
  // OnChange then fires once for the whole set.
  for (const int v : {ALeft, ATop, ARight, ABottom}) CheckSize(v, "A margin");
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  if (OnChange) OnChange();
}

// A limit of 0 means no limit. The minimum is applied last and so wins a conflict: Constrain(50,
// 80, 60) stays 50 under the maximum and is then raised to 80.
int TSizeConstraints::Constrain(int Size, int Min, int Max) {
  if (Max > 0) Size = std::min(Size, Max);
  if (Min > 0) Size = std::max(Size, Min);
  return Size;
}

void TSizeConstraints::SetMinWidth(int Value) {
  CheckSize(Value, "A size constraint");
  FMinWidth = Value;
  // Keeps the minimum from exceeding the maximum by moving the other limit: with a maximum of 100,
  // a minimum of 120 raises the maximum to 120. A maximum of 0 is no limit and stays 0.
  if (FMaxWidth > 0 && FMaxWidth < Value) FMaxWidth = Value;
  Changed();
}

void TSizeConstraints::SetMinHeight(int Value) {
  CheckSize(Value, "A size constraint");
  FMinHeight = Value;
  if (FMaxHeight > 0 && FMaxHeight < Value) FMaxHeight = Value;
  Changed();
}

void TSizeConstraints::SetMaxWidth(int Value) {
  CheckSize(Value, "A size constraint");
  FMaxWidth = Value;
  // The limit set last wins here too, so a smaller maximum pulls the minimum down. Setting 0 lifts
  // the maximum and leaves the minimum alone.
  if (Value > 0 && FMinWidth > Value) FMinWidth = Value;
  Changed();
}

void TSizeConstraints::SetMaxHeight(int Value) {
  CheckSize(Value, "A size constraint");
  FMaxHeight = Value;
  if (Value > 0 && FMinHeight > Value) FMinHeight = Value;
  Changed();
}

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
  // Margins count only for an aligned control, so an unaligned one asks for no new layout.
  if (FAlign != alNone) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  // The rules are renewed even for equal anchors, so they start from the control's present place.
  UpdateAnchorRules();
}

void TControl::RequestAlign() {
  if (FParent) FParent->Realign();
}

// ---------------------------------------------------------------------------------------------------
// TControl: reading order, inherited from the parent like the font

void TControl::SetBiDiMode(TBiDiMode Value) {
  // Giving a mode ends the following of the parent, even when the value is the one already in
  // force.
  FParentBiDiMode = false;
  if (Value == FBiDiMode) return;
  FBiDiMode = Value;
  Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
  if (Value == FParentBiDiMode) return;
  FParentBiDiMode = Value;
  // Following starts by taking over the parent's present mode; without a parent the control keeps
  // its own for now.
  if (Value && FParent) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

void TControl::CMBiDiModeChanged(TMessage&) { Invalidate(); }

void TControl::CMParentBiDiModeChanged(TMessage&) {
  if (!FParentBiDiMode || !FParent) return;
  SetBiDiMode(FParent->BiDiMode());
  FParentBiDiMode = true;  // taking the parent's mode is not a mode of our own
}

// Carries a change down the tree: a child that follows its parent calls SetBiDiMode, whose message
// reaches that child's own children in turn. A child with its own mode ignores it, and the change
// stops there.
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
  // SetShowHint has just cleared the flag; without this line the control would follow its parent
  // only once.
  FParentShowHint = true;
}

// Hands the change to the children, as the reading order does; those that do not follow their
// parent ignore it.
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
