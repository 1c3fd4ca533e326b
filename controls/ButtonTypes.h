// The picture button's enumerations and its colour indices.
#pragma once

#include <cstdint>

// No side of a picture button is made shorter than this by the pointer, and at least this much of it is
// pulled back into its parent when it is let go.
inline constexpr int kButtonMinSize = 20;
inline constexpr int kButtonPullBack = 10;

// Where a button let go at Position along one axis of a parent Extent long comes to rest: never before
// the parent's start, and where it went past the far end, back in by kButtonPullBack.
constexpr int PulledBack(int Position, int Extent) {
  Position = Position < 0 ? 0 : Position;
  return Extent < Position ? Extent - kButtonPullBack : Position;
}

enum TColorScheme : uint8_t {
  csNeoDesert,
  csNeoSky,
  csNeoGrass,
  csNeoSilver,
  csNeoRose,
  csNeoSun,
  csDesert,
  csGrass,
  csSky,
  csSun,
  csRose,
  csSilver,
  csCustom,
};

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

enum TSizingZone : uint8_t {
  szNone,
  szLeft,
  szRight,
  szTop,
  szBottom,
  szTopLeft,
  szBottomRight,
  szTopRight,
  szBottomLeft,
  szMove,
};

enum TButtonVisualState : uint8_t { vsNormal, vsHot, vsDown };

// The key of the colour write method and of the scheme table: four sets of six, then the focus colour.
enum TColorIndex : unsigned {
  ciFace = 0,  // offsets within a set
  ciGrad = 1,
  ciDark = 2,
  ciLight = 3,
  ciBorder = 4,
  ciText = 5,
  ciNormalSet = 0,
  ciOverSet = 6,
  ciDownSet = 12,
  ciDisabledSet = 18,
  ciFocusRect = 24,
  ciCount = 25,
};
