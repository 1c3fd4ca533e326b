// The keyboard's modifier state. Every event from the window system carries Shift, Ctrl and Alt as
// they were then, and so does every message made from it: a pointer message in its record
// (PointerInfo.h), a key message in its key data. Nothing is read from anywhere else on the way.
#pragma once

#include <cstdint>

#include "platform/system/Set.h"

enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = Set<TShiftStateItem>;

// A key with the modifiers that go with it, as a menu item names it: the virtual key in the low byte,
// and a bit for each modifier.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(uint16_t Key, TShiftState Shift);

// A key message's key data from its event: the repeat count 1, Shift, Ctrl and Alt as held, and for
// a repeat or a release the bits that say so.
int32_t KeyData(uint32_t Modifiers, bool Down, bool Repeat);
// The shift state of a key message, all of it from its key data.
TShiftState KeyDataToShiftState(int32_t KeyData);
