// Pointer shapes: the platform's cursor values, and the one table that names each and says which
// shape of the window system shows it.
#pragma once

#include <cstdint>

#include "platform/backend/Backend.h"

using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

struct TCursorInfo {
  TCursor Cursor;
  const char* Name;
  TSystemCursor Shape;
};

const TCursorInfo* FindCursor(TCursor Cursor);
const TCursorInfo* FindCursor(const char* Name);
// The window system's shape for a cursor; an unknown value shows the arrow.
TSystemCursor SystemCursor(TCursor Cursor);
