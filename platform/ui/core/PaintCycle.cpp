// The paint cycle: what is invalid is collected, erased in the form's colour and repainted by the
// controls when the queue is empty; what they drew reaches the screen in one present.
#include "platform/ui/core/Forms.h"

#include "platform/graphics/Surface.h"

void TCustomForm::InvalidateRect(const TRect& R) {
  const TRect r = R.Intersect(ClientRect());
  if (!r.IsEmpty()) FUpdateRegion.Include(r);
}

void TCustomForm::NoteDrawn(const TRect& R) {  // device pixels
  // Repeated touches of one area are common while painting; skip the region work then.
  for (const TRect& have : FPresentRegion.Rects())
    if (have.Left <= R.Left && have.Top <= R.Top && have.Right >= R.Right && have.Bottom >= R.Bottom) return;
  FPresentRegion.Include(R);
}

const TRegion& TCustomForm::VisibleRegion(const TControl* Control) {
  TVisibleCache& entry = FVisibleCache[Control];
  if (entry.Generation == FLayoutGeneration) return entry.Region;
  entry.Generation = FLayoutGeneration;
  TRegion& region = entry.Region;
  region.Clear();
  if (Control == this) {
    region.Include(ClientRect());
    return region;
  }
  const TPoint origin = Control->FormOrigin();
  if (Control->Overlay()) {
    region.Include(Control->Shape());
    region.Offset(origin.X, origin.Y);
  } else {
    region.Include(Bounds(origin.X, origin.Y, Control->Width(), Control->Height()));
  }
  for (const TControl* c = Control; c != this; c = c->Parent()) {
    const TWinControl* parent = c->Parent();
    if (parent == nullptr || !c->Visible()) {
      region.Clear();
      return region;
    }
    const TPoint po = parent->FormOrigin();
    region.IntersectWith(Bounds(po.X, po.Y, parent->ClientWidth(), parent->ClientHeight()));
    bool above = false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
      const TControl* s = parent->Controls(i);
      if (s == c) {
        above = true;
        continue;
      }
      if (!above || !s->Visible()) continue;
      if (s->Overlay()) {
        TRegion shape = s->Shape();
        shape.Offset(po.X + s->Left(), po.Y + s->Top());
        for (const TRect& r : shape.Rects()) region.Subtract(r);
      } else {
        region.Subtract(Bounds(po.X + s->Left(), po.Y + s->Top(), s->Width(), s->Height()));
      }
    }
  }
  return region;
}

const TRegion& TCustomForm::DeviceVisibleRegion(const TControl* Control) {
  const TRegion& logical = VisibleRegion(Control);
  if (FScale.IsOne()) return logical;
  TVisibleCache& entry = FVisibleCache[Control];
  if (entry.DeviceGeneration != FLayoutGeneration) {
    entry.DeviceGeneration = FLayoutGeneration;
    entry.Device = FScale.ToDevice(logical);
  }
  return entry.Device;
}

void TCustomForm::PaintControls(TWinControl* Parent, const TRegion& Update) {
  for (int i = 0; i < Parent->ControlCount(); ++i) {
    TControl* c = Parent->Controls(i);
    if (!c->Visible()) continue;
    const TPoint o = c->FormOrigin();
    if (!Update.Intersects(Bounds(o.X, o.Y, c->Width(), c->Height()))) continue;
    // A control that the update shows nothing of is not asked to paint; its children may still be.
    bool seen = false;
    for (const TRect& r : VisibleRegion(c).Rects())
      if (Update.Intersects(r)) {
        seen = true;
        break;
      }
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
      if (!seen) {
        PaintControls(w, Update);
        continue;
      }
      w->Perform(WM_PAINT, reinterpret_cast<WPARAM>(&Update), 0);
      PaintControls(w, Update);
    }
  }
}

TSurface TCustomForm::BackSurface() {
  TSurface direct;
  const int w = FDeviceWidth, h = FDeviceHeight;
  const bool lent = FWindow && FWindow->DirectSurface(direct) && direct.Width == w && direct.Height == h;
  const size_t pixels = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (!lent && FBack.size() != pixels) FBack.assign(pixels, 0);
  const uint32_t* now = lent ? direct.Bits : nullptr;
  if (now != FDirect) {
    // Other memory than the last frame was drawn into: none of it shows that frame yet.
    FDirect = now;
    FUpdateRegion = TRegion(ClientRect());
    if (lent) std::vector<uint32_t>().swap(FBack);
  }
  return lent ? direct : TSurface{FBack.data(), w, h, w};
}

void TCustomForm::PaintPending() {
  if (!FWindow || FUpdateRegion.IsEmpty()) return;
  // What the controls invalidate while they paint is left for the next cycle.
  TRegion update = std::move(FUpdateRegion);
  FUpdateRegion.Clear();
  update.IntersectWith(ClientRect());
  const TSurface back = BackSurface();
  const uint32_t erase = ColorToPixel(ColorToRGB(Color()));
  // At a scale of 1 the update is its own device region, used as it is.
  TRegion scaled;
  if (!FScale.IsOne()) {
    scaled = FScale.ToDevice(update);
    // Device pixels past the last whole logical one belong to the form's colour too.
    const TRect edge{FScale.ToDevice(Width()), 0, FDeviceWidth, FDeviceHeight};
    const TRect bottom{0, FScale.ToDevice(Height()), FDeviceWidth, FDeviceHeight};
    const TRect bounds = update.BoundsRect();
    if (bounds.Right >= Width() && !edge.IsEmpty()) scaled.Include(edge);
    if (bounds.Bottom >= Height() && !bottom.IsEmpty()) scaled.Include(bottom);
  }
  const TRegion& device = FScale.IsOne() ? update : scaled;
  for (const TRect& r : device.Rects()) FillClipped(back, device, r, erase);
  // Known before the controls draw, so that their drawing finds it covered already.
  FPresentRegion.Include(device);
  PaintControls(this, update);
}

void TCustomForm::PresentPending() {
  if (!FWindow || FPresentRegion.IsEmpty() || !FWindow->Visible()) return;
  const uint32_t* painted = FDirect;
  TSurface back = BackSurface();
  // The window handed out other pixels since the paint (a size event): they hold nothing of the frame.
  if (FDirect != painted) {
    PaintPending();
    back = BackSurface();
  }
  FPresentRegion.IntersectWith(DeviceClientRect());
  FWindow->Present(back, FPresentRegion.Rects());
  FPresentRegion.Clear();
}
