// The button's pointer, focus and key handling, and its click.
#include "controls/VOLPDesignButton.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/VirtualKeys.h"
#include "platform/system/AccelPrefix.h"
#include "platform/ui/core/Forms.h"

namespace {

// Edge bands are tested in 64 bits: client coordinates of a captured pointer may be anything.
constexpr int64_t kBand = 5;
constexpr int kMinSize = kButtonMinSize;

struct TBands {
  bool L, R, T, B;
};

TBands BandsAt(int W, int H, int X, int Y) {
  return {X < kBand, int64_t{W} - X < kBand, Y < kBand, int64_t{H} - Y < kBand};
}

// The zone a left press chooses: every test runs, the last one that holds wins.
struct TZoneTest {
  bool (*Holds)(const TBands&);
  TSizingZone Zone;
};
constexpr TZoneTest kZoneTests[] = {
    {[](const TBands&) { return true; }, szMove},
    {[](const TBands& b) { return b.L; }, szLeft},
    {[](const TBands& b) { return b.R; }, szRight},
    {[](const TBands& b) { return b.T; }, szTop},
    {[](const TBands& b) { return b.B; }, szBottom},
    {[](const TBands& b) { return b.L && b.T; }, szTopLeft},
    {[](const TBands& b) { return b.R && b.B; }, szBottomRight},
    {[](const TBands& b) { return b.L && b.B; }, szBottomLeft},
    {[](const TBands& b) { return b.R && b.T; }, szTopRight},
};

TSizingZone ChooseZone(int W, int H, int X, int Y) {
  const TBands b = BandsAt(W, H, X, Y);
  TSizingZone zone = szNone;
  for (const TZoneTest& t : kZoneTests)
    if (t.Holds(b)) zone = t.Zone;
  return zone;
}

// The pointer shape of each zone; the shape tests group the zone tests in the same order, so the
// last group that holds is the group of the zone chosen.
constexpr TCursor kZoneCursors[] = {
    crDefault,   // szNone
    crSizeWE,    // szLeft
    crSizeWE,    // szRight
    crSizeNS,    // szTop
    crSizeNS,    // szBottom
    crSizeNWSE,  // szTopLeft
    crSizeNWSE,  // szBottomRight
    crSizeNESW,  // szTopRight
    crSizeNESW,  // szBottomLeft
    crDefault,   // szMove
};

// What a pointer move does in each zone, step by step; later steps read what earlier ones wrote.
enum TMoveStep : uint8_t {
  msEnd,
  msLeftByDx,       // Left := Left + dx
  msWidthLessDx,    // Width := Width - dx
  msWidthMoreDx,    // Width := Width + dx
  msClampWidth,     // Width at least the minimum
  msAnchorX,        // FAnchorX := X
  msTopByDy,        // Top := Top + dy
  msHeightLessDy,   // Height := Height - dy
  msHeightMoreDy,   // Height := Height + dy
  msClampHeight,    // Height at least the minimum
  msAnchorY,        // FAnchorY := Y
  msUpdateCursor,   // UpdateSizingCursor(button, X, Y)
};
constexpr TMoveStep kMoveSteps[][7] = {
    /* szNone */ {msUpdateCursor},
    /* szLeft */ {msLeftByDx, msWidthLessDx, msClampWidth},
    /* szRight */ {msWidthMoreDx, msClampWidth, msAnchorX},
    /* szTop */ {msTopByDy, msHeightLessDy, msClampHeight},
    /* szBottom */ {msHeightMoreDy, msClampHeight, msAnchorY},
    /* szTopLeft */ {msLeftByDx, msWidthLessDx, msClampWidth, msTopByDy, msHeightLessDy, msClampHeight},
    /* szBottomRight */ {msWidthMoreDx, msClampWidth, msAnchorX, msHeightMoreDy, msClampHeight, msAnchorY},
    /* szTopRight */ {msWidthMoreDx, msClampWidth, msAnchorX, msTopByDy, msHeightLessDy, msClampHeight},
    /* szBottomLeft */ {msLeftByDx, msWidthLessDx, msClampWidth, msHeightMoreDy, msClampHeight, msAnchorY},
    /* szMove */ {msLeftByDx, msTopByDy},
};

}  // namespace

void TVOLPDesignButton::UpdateSizingCursor(TControl* Control, int X, int Y) {
  if (Control == nullptr) return;
  Control->SetCursor(kZoneCursors[ChooseZone(Control->Width(), Control->Height(), X, Y)]);
}

void TVOLPDesignButton::CMMouseEnter(TMessage&) {
  if (ComponentState().Contains(csDesigning) || !FHotTrack) return;
  FVisualState = FPressed ? vsDown : vsHot;
  Paint();
}

void TVOLPDesignButton::CMMouseLeave(TMessage& Message) {
  TCustomControl::CMMouseLeave(Message);
  FVisualState = vsNormal;
  Paint();
}

void TVOLPDesignButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FPressed = true;
  FVisualState = vsDown;
  if (TabStop()) SetFocus();
  Paint();
  FSizingZone = ChooseZone(Width(), Height(), X, Y);
  FAnchorX = X;
  FAnchorY = Y;
  InvalidateRect(Handle(), nullptr, true);
}

void TVOLPDesignButton::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  const int dx = static_cast<int>(int64_t{X} - FAnchorX), dy = static_cast<int>(int64_t{Y} - FAnchorY);
  for (const TMoveStep step : kMoveSteps[FSizingZone]) {
    switch (step) {
      case msEnd: return;
      case msLeftByDx: SetLeft(Left() + dx); break;
      case msWidthLessDx: SetWidth(Width() - dx); break;
      case msWidthMoreDx: SetWidth(Width() + dx); break;
      case msClampWidth: if (Width() < kMinSize) SetWidth(kMinSize); break;
      case msAnchorX: FAnchorX = X; break;
      case msTopByDy: SetTop(Top() + dy); break;
      case msHeightLessDy: SetHeight(Height() - dy); break;
      case msHeightMoreDy: SetHeight(Height() + dy); break;
      case msClampHeight: if (Height() < kMinSize) SetHeight(kMinSize); break;
      case msAnchorY: FAnchorY = Y; break;
      case msUpdateCursor: UpdateSizingCursor(this, X, Y); break;
    }
  }
}

void TVOLPDesignButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  FPressed = false;
  if (X > 0 && X < Width() && Y > 0 && Y < Height()) FVisualState = FHotTrack ? vsHot : vsNormal;
  Paint();
  if (TWinControl* parent = Parent()) {
    if (const int left = PulledBack(Left(), parent->ClientWidth()); left != Left()) SetLeft(left);
    if (const int top = PulledBack(Top(), parent->ClientHeight()); top != Top()) SetTop(top);
  }
  FSizingZone = szNone;
  InvalidateRect(Handle(), nullptr, true);
}

void TVOLPDesignButton::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  if (EventInfo.GestureID != igiZoom) return;
  Handled = true;
  if (EventInfo.Flags.Contains(gfBegin)) {
    FPinchBounds = BoundsRect();
    FPinchMiddle = EventInfo.Location;
    FPinchDistance = std::max(EventInfo.Distance, 1);
    return;
  }
  if (FPinchDistance == 0) return;
  const double k = static_cast<double>(std::max(EventInfo.Distance, 1)) / FPinchDistance;
  const int w = std::max(kMinSize, static_cast<int>(std::lround(FPinchBounds.Width() * k)));
  const int h = std::max(kMinSize, static_cast<int>(std::lround(FPinchBounds.Height() * k)));
  // The point of the picture that lay under the fingers' middle stays under it.
  const double fx = static_cast<double>(FPinchMiddle.X - FPinchBounds.Left) / std::max(FPinchBounds.Width(), 1);
  const double fy = static_cast<double>(FPinchMiddle.Y - FPinchBounds.Top) / std::max(FPinchBounds.Height(), 1);
  SetBounds(static_cast<int>(std::lround(EventInfo.Location.X - fx * w)),
            static_cast<int>(std::lround(EventInfo.Location.Y - fy * h)), w, h);
  if (EventInfo.Flags.Contains(gfEnd)) FPinchDistance = 0;
}

void TVOLPDesignButton::WMSetFocus(TMessage&) {
  FFocused = true;
  Paint();
}

void TVOLPDesignButton::WMKillFocus(TMessage&) {
  FFocused = false;
  FVisualState = vsNormal;
  Paint();
}

void TVOLPDesignButton::WMKeyDown(TMessage& Message) {
  const uint16_t key = TWMKey{Message}.CharCode();
  if (key == VK_SPACE) FVisualState = vsDown;
  if (key == VK_RETURN) Click();
  Paint();
}

void TVOLPDesignButton::WMKeyUp(TMessage& Message) {
  if (TWMKey{Message}.CharCode() != VK_SPACE) return;
  FVisualState = vsNormal;
  Paint();
  Click();
}

void TVOLPDesignButton::CMDialogKey(TMessage& Message) {
  TWMKey m{Message};
  const uint16_t key = m.CharCode();
  if (((key == VK_RETURN && FFocused) || (key == VK_ESCAPE && FCancel)) &&
      KeyDataToShiftState(m.KeyData()).Empty() && CanFocus()) {
    Click();
    m.Result() = 1;
  } else if (FDefault) {
    Click();
    m.Result() = 1;
  } else {
    TCustomControl::CMDialogKey(Message);
  }
}

void TVOLPDesignButton::CMDialogChar(TMessage& Message) {
  TWMKey m{Message};
  const std::string caption = Caption();
  if (IsAccel(m.CharCode(), caption) && Enabled()) {
    Click();
    m.Result() = 1;
  }
}

void TVOLPDesignButton::AccessibleAction() {
  if (!Enabled()) return;
  Perform(WM_KEYDOWN, VK_SPACE, 0);
  Perform(WM_KEYUP, VK_SPACE, 0);
}

void TVOLPDesignButton::Click() {
  if (Parent() != nullptr)
    if (TCustomForm* form = GetParentForm(this, true)) form->SetModalResult(FModalResult);
  FVisualState = vsNormal;
  Paint();
  TCustomControl::Click();
}
