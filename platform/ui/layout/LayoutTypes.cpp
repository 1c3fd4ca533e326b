#include "platform/ui/layout/LayoutTypes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/system/SysUtils.h"

namespace {

void CheckSize(int Value, const char* What) {
  if (Value < 0) throw EInvalidOperation(std::string(What) + " cannot be negative (" + IntToStr(Value) + ").");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TMargins and TSizeConstraints

void TMargins::Change(int& Field, int Value) {
  CheckSize(Value, "A margin");
  if (Field == Value) return;
  Field = Value;
  if (OnChange) OnChange();
}

void TMargins::SetBounds(int ALeft, int ATop, int ARight, int ABottom) {
  for (const int v : {ALeft, ATop, ARight, ABottom}) CheckSize(v, "A margin");
  if (ALeft == FLeft && ATop == FTop && ARight == FRight && ABottom == FBottom) return;
  FLeft = ALeft;
  FTop = ATop;
  FRight = ARight;
  FBottom = ABottom;
  if (OnChange) OnChange();
}

int TSizeConstraints::Constrain(int Size, int Min, int Max) {
  if (Max > 0) Size = std::min(Size, Max);
  if (Min > 0) Size = std::max(Size, Min);
  return Size;
}

void TSizeConstraints::SetMinWidth(int Value) {
  CheckSize(Value, "A size constraint");
  FMinWidth = Value;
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
// Anchors

// One axis of an anchored control: its position and size for the parent's new extent.
void AnchorAxis(bool Near, bool Far, int Pos, int Size, int OldExtent, int NewExtent, int& OutPos, int& OutSize) {
  const int delta = NewExtent - OldExtent;
  OutPos = Pos;
  OutSize = Size;
  if (Near && Far) {
    OutSize = Size + delta;
  } else if (Far) {
    OutPos = Pos + delta;
  } else if (!Near && OldExtent > 0) {
    // Neither edge: the centre keeps its place in proportion to the parent.
    const double centre = (Pos + Size / 2) * static_cast<double>(NewExtent) / OldExtent;
    OutPos = static_cast<int>(std::lround(centre)) - Size / 2;
  }
}

// ---------------------------------------------------------------------------------------------------
// Alignment

TRect AlignedBounds(TAlign Align, const TRect& Space, const TAlignMargins& M, int Width, int Height) {
  const int spaceWidth = Space.Right - Space.Left - M.Left - M.Right;
  const int spaceHeight = Space.Bottom - Space.Top - M.Top - M.Bottom;
  switch (Align) {
    case alTop: return Bounds(Space.Left + M.Left, Space.Top + M.Top, spaceWidth, Height);
    case alBottom: return Bounds(Space.Left + M.Left, Space.Bottom - M.Bottom - Height, spaceWidth, Height);
    case alLeft: return Bounds(Space.Left + M.Left, Space.Top + M.Top, Width, spaceHeight);
    case alRight: return Bounds(Space.Right - M.Right - Width, Space.Top + M.Top, Width, spaceHeight);
    default: return Bounds(Space.Left + M.Left, Space.Top + M.Top, spaceWidth, spaceHeight);
  }
}

void TakeAlignedSpace(TAlign Align, TRect& Space, const TAlignMargins& M, int Width, int Height) {
  switch (Align) {
    case alTop: Space.Top += Height + M.Top + M.Bottom; break;
    case alBottom: Space.Bottom -= Height + M.Top + M.Bottom; break;
    case alLeft: Space.Left += Width + M.Left + M.Right; break;
    case alRight: Space.Right -= Width + M.Left + M.Right; break;
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------
// Placing windows on the screen

namespace {

int PlaceAxis(int Low, int High, int At, int Size, int Flip) {
  int p = At;
  if (p + Size > High) p = Flip - Size;
  if (p + Size > High) p = High - Size;
  return std::max(p, Low);
}

}  // namespace

TPoint PlacePopup(const TRect& Work, TPoint At, int Width, int Height, int FlipX, int FlipY) {
  return {PlaceAxis(Work.Left, Work.Right, At.X, Width, FlipX), PlaceAxis(Work.Top, Work.Bottom, At.Y, Height, FlipY)};
}

TScreenPlace PlaceOnScreen(const TRect& Work, TPoint At, int Width, int Height, int FlipX, int FlipY,
                         const TDeviceScale& Scale) {
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  const TPoint p = Work.IsEmpty() ? At : PlacePopup(Work, At, Width, Height, FlipX, FlipY);
  const TPoint d = Scale.ToDevice(p);
  return {Bounds(p.X, p.Y, Width, Height), Bounds(d.X, d.Y, Scale.ToDevice(Width), Scale.ToDevice(Height))};
}
