#include "platform/ui/core/ShiftState.h"

#include "platform/backend/Backend.h"
#include "platform/ui/core/Messages.h"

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
