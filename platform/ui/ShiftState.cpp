#include "platform/ui/ShiftState.h"

#include "platform/backend/Backend.h"
#include "platform/ui/Messages.h"

namespace {

uint32_t GModifiersAtEvent = 0;

}  // namespace

uint32_t ModifiersAtEvent() { return GModifiersAtEvent; }
void SetModifiersAtEvent(uint32_t Modifiers) { GModifiersAtEvent = Modifiers; }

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

TShiftState KeyDataToShiftState(int32_t KeyData) {
  TShiftState s;
  const uint32_t mods = ModifiersAtEvent();
  if (mods & kModShift) s.Include(ssShift);
  if (mods & kModCtrl) s.Include(ssCtrl);
  if (KeyData & KF_ALTDOWN_BIT) s.Include(ssAlt);
  return s;
}
