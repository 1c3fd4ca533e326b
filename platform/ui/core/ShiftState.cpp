#include "platform/ui/core/ShiftState.h"

#include "platform/backend/Backend.h"
#include "platform/ui/core/Messages.h"

uint32_t MouseKeys(uint32_t Buttons, uint32_t Modifiers) {
  uint32_t keys = 0;
  if (Buttons & 1) keys |= MK_LBUTTON;
  if (Buttons & 2) keys |= MK_RBUTTON;
  if (Buttons & 4) keys |= MK_MBUTTON;
  if (Modifiers & kModShift) keys |= MK_SHIFT;
  if (Modifiers & kModCtrl) keys |= MK_CONTROL;
  if (Modifiers & kModAlt) keys |= MK_ALT;
  return keys;
}

TShiftState MouseKeysToShiftState(uint32_t Keys, bool Double) {
  TShiftState s;
  if (Keys & MK_SHIFT) s.Include(ssShift);
  if (Keys & MK_CONTROL) s.Include(ssCtrl);
  if (Keys & MK_ALT) s.Include(ssAlt);
  if (Keys & MK_LBUTTON) s.Include(ssLeft);
  if (Keys & MK_RBUTTON) s.Include(ssRight);
  if (Keys & MK_MBUTTON) s.Include(ssMiddle);
  if (Double) s.Include(ssDouble);
  return s;
}

int32_t KeyData(uint32_t Modifiers, bool Down, bool Repeat) {
  int32_t data = 1;
  if (Modifiers & kModShift) data |= KF_SHIFTDOWN_BIT;
  if (Modifiers & kModCtrl) data |= KF_CTRLDOWN_BIT;
  if (Modifiers & kModAlt) data |= KF_ALTDOWN_BIT;
  if (Repeat || !Down) data |= 1 << 30;
  if (!Down) data |= static_cast<int32_t>(1u << 31);
  return data;
}

TShiftState KeyDataToShiftState(int32_t KeyData) {
  TShiftState s;
  if (KeyData & KF_SHIFTDOWN_BIT) s.Include(ssShift);
  if (KeyData & KF_CTRLDOWN_BIT) s.Include(ssCtrl);
  if (KeyData & KF_ALTDOWN_BIT) s.Include(ssAlt);
  return s;
}

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  if (Key > 0xFF) return 0;
  TShortCut s = Key;
  if (Shift.Contains(ssShift)) s |= scShift;
  if (Shift.Contains(ssCtrl)) s |= scCtrl;
  if (Shift.Contains(ssAlt)) s |= scAlt;
  return s;
}
