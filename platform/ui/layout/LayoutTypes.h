// The types behind a control's place in its parent (alignment, margins, anchors, size constraints),
// its reading order and its help properties, and the arithmetic of anchors. Nothing here knows a
// control.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/graphics/DeviceScale.h"
#include "platform/graphics/Types.h"
#include "platform/system/Set.h"

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = Set<TAnchorKind>;

enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

enum THelpType : uint8_t { htKeyword, htContext };
using THelpContext = int32_t;

// The space kept around a control that is aligned with its margins. Sizes are never negative.
class TMargins {
 public:
  static constexpr int kDefault = 3;

  TMargins() = default;
  TMargins(const TMargins&) = delete;
  TMargins& operator=(const TMargins&) = delete;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Right() const { return FRight; }
  int Bottom() const { return FBottom; }
  void SetLeft(int Value) { Change(FLeft, Value); }
  void SetTop(int Value) { Change(FTop, Value); }
  void SetRight(int Value) { Change(FRight, Value); }
  void SetBottom(int Value) { Change(FBottom, Value); }
  void SetBounds(int ALeft, int ATop, int ARight, int ABottom);

  std::function<void()> OnChange;

 private:
  void Change(int& Field, int Value);

  int FLeft = kDefault;
  int FTop = kDefault;
  int FRight = kDefault;
  int FBottom = kDefault;
};

// Limits on a control's size, applied to every change of it; 0 is no limit. A maximum written below
// the minimum lowers the minimum, and the other way round, so the limits never contradict each other.
class TSizeConstraints {
 public:
  TSizeConstraints() = default;
  TSizeConstraints(const TSizeConstraints&) = delete;
  TSizeConstraints& operator=(const TSizeConstraints&) = delete;

  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);

  // The size clamped to the limits.
  int ConstrainWidth(int Width) const { return Constrain(Width, FMinWidth, FMaxWidth); }
  int ConstrainHeight(int Height) const { return Constrain(Height, FMinHeight, FMaxHeight); }

  std::function<void()> OnChange;

 private:
  static int Constrain(int Size, int Min, int Max);
  void Changed() {
    if (OnChange) OnChange();
  }

  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};

// One axis of an anchored control: its position and size for the parent's new extent, from where it
// stood (Pos, Size) when the parent's extent was OldExtent. Near and Far: anchored to that edge.
void AnchorAxis(bool Near, bool Far, int Pos, int Size, int OldExtent, int NewExtent, int& OutPos, int& OutSize);

// Where a window of that size goes so that it lies inside Work (the screen's usable part): at At when it
// fits; past the right (bottom) edge it ends at FlipX (FlipY) instead, and whatever still sticks out is
// pushed back inside. FlipX = At.X + Width (and so for Y) just keeps it inside.
TPoint PlacePopup(const TRect& Work, TPoint At, int Width, int Height, int FlipX, int FlipY);

// A window of the platform's own (a menu, a hint, the message box) on the screen: its logical bounds,
// and the device rectangle the backend gets, whose size is that of the window's TScaledSurface.
struct TScreenPlace {
  TRect Bounds;
  TRect Device;
};
// Where such a window of that size (at least a pixel each way) goes: as PlacePopup says, or at At where
// the work area is not known (empty).
TScreenPlace PlaceOnScreen(const TRect& Work, TPoint At, int Width, int Height, int FlipX, int FlipY,
                         const TDeviceScale& Scale);

// The margins an aligned control keeps: all 0 unless it aligns with its margins.
struct TAlignMargins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Where a control of that alignment and size goes in the space its parent has left: along the edge
// its alignment names, across the whole space (alClient: all of it), inside its margins.
TRect AlignedBounds(TAlign Align, const TRect& Space, const TAlignMargins& Margins, int Width, int Height);
// The space that remains once a control of that alignment has taken its place at the size it got.
void TakeAlignedSpace(TAlign Align, TRect& Space, const TAlignMargins& Margins, int Width, int Height);
