// The canvas a custom control paints on, and TCustomControl's paint message.
#include <memory>

#include "platform/graphics/Canvas.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/core/Forms.h"

namespace {

// Draws on the form's back surface at the control's place. Outside a paint cycle it may touch every
// visible pixel of the control; inside one, only those the cycle repaints.
class TControlCanvas final : public TCanvas {
 public:
  explicit TControlCanvas(TCustomControl& Control) : FControl(Control) {}

  void BeginPaint(const TRegion& Update) {
    FInPaint = true;
    FPaintClip = Update;
    FClipGeneration = 0;
  }
  void EndPaint() { FInPaint = false; }

 protected:
  bool GetTarget(TCanvasTarget& T) override {
    TCustomForm* form = GetParentForm(&FControl, true);
    if (form == nullptr || !form->HandleAllocated()) return false;
    T.Surface = form->BackSurface();
    T.Origin = FControl.FormOrigin();
    T.Scale = form->DeviceScale();
    const TRegion& visible = form->DeviceVisibleRegion(&FControl);
    if (!FInPaint) {
      T.Clip = &visible;
      return true;
    }
    // Worked out once a paint, unless something moved meanwhile.
    if (FClipGeneration != form->LayoutGeneration()) {
      FClipGeneration = form->LayoutGeneration();
      FClip.Clear();
      // At a scale of 1 the paint clip is its own device region; no copy is made of it.
      TRegion scaled;
      if (!T.Scale.IsOne()) scaled = T.Scale.ToDevice(FPaintClip);
      const TRegion& paint = T.Scale.IsOne() ? FPaintClip : scaled;
      for (const TRect& r : paint.Rects())
        for (const TRect& v : visible.Rects())
          if (const TRect i = r.Intersect(v); !i.IsEmpty()) FClip.Include(i);
    }
    T.Clip = &FClip;
    return true;
  }

  void Touched(const TRect& R) override {
    if (TCustomForm* form = GetParentForm(&FControl, true)) form->NoteDrawn(R);
  }

 private:
  TCustomControl& FControl;
  bool FInPaint = false;
  TRegion FPaintClip;
  TRegion FClip;
  uint64_t FClipGeneration = 0;
};

}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>(*this)) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::Paint() {}

void TCustomControl::WMPaint(TMessage& Message) {
  auto* canvas = static_cast<TControlCanvas*>(FCanvas.get());
  const auto* update = reinterpret_cast<const TRegion*>(Message.WParam);
  if (update) canvas->BeginPaint(*update);
  try {
    Paint();
  } catch (...) {
    canvas->EndPaint();
    throw;
  }
  canvas->EndPaint();
}
