// The keyboard's modifier state, in one place. Every event from the window system carries Shift, Ctrl
// and Alt as they were then; messages carry what they can themselves (a mouse message all three in
// its Keys, a key message Alt in bit 29 of its key data). What a message cannot carry, a key
// message's Shift and Ctrl, is read from the modifiers of the event being handled, which the
// application records here before it routes the event.
#pragma once

#include <cstdint>

#include "platform/system/Set.h"

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

// The kMod* bits of the event being handled; 0 when there is none (before the first event, or with
// no application object).
uint32_t ModifiersAtEvent();
void SetModifiersAtEvent(uint32_t Modifiers);

// A mouse message's Keys (MK_*) from the buttons held (bit 0 left, 1 right, 2 middle) and the kMod*
// bits of its event.
uint32_t MouseKeys(uint32_t Buttons, uint32_t Modifiers);
// The shift state of a mouse message, all of it from its Keys.
TShiftState MouseKeysToShiftState(uint32_t Keys, bool Double);
// Shift and Ctrl as they were at the event being handled; Alt from bit 29 of the key data.
TShiftState KeyDataToShiftState(int32_t KeyData);
