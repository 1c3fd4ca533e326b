#include "platform/graphics/DeviceScale.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t Saturate(double v) {
  if (!(v > INT32_MIN)) return INT32_MIN;
  if (!(v < INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

}  // namespace

TDeviceScale::TDeviceScale(double Factor) : FFactor(std::isfinite(Factor) && Factor > 1.0 ? Factor : 1.0) {}

int32_t TDeviceScale::ToDevice(int64_t Logical) const {
  if (IsOne()) return static_cast<int32_t>(std::clamp<int64_t>(Logical, INT32_MIN, INT32_MAX));
  return Saturate(std::floor(static_cast<double>(Logical) * FFactor + 0.5));
}

TRect TDeviceScale::ToDevice(const TRect& Logical) const {
  if (IsOne()) return Logical;
  return {ToDevice(Logical.Left), ToDevice(Logical.Top), ToDevice(Logical.Right), ToDevice(Logical.Bottom)};
}

int32_t TDeviceScale::ToLogical(int64_t Device) const {
  if (IsOne()) return static_cast<int32_t>(std::clamp<int64_t>(Device, INT32_MIN, INT32_MAX));
  // The pixel whose device span holds the device pixel's middle, then made exact against ToDevice's rounding.
  int64_t l = static_cast<int64_t>(std::floor((static_cast<double>(Device) + 0.5) / FFactor));
  l = std::clamp<int64_t>(l, INT32_MIN, INT32_MAX - 1);
  while (l > INT32_MIN && ToDevice(l) > Device) --l;
  while (l < INT32_MAX - 1 && ToDevice(l + 1) <= Device) ++l;
  return static_cast<int32_t>(l);
}

TRect TDeviceScale::ToLogical(const TRect& Device) const {
  if (IsOne()) return Device;
  return {ToLogical(Device.Left), ToLogical(Device.Top), ToLogical(Device.Right), ToLogical(Device.Bottom)};
}

TRegion TDeviceScale::ToDevice(const TRegion& Logical) const {
  if (IsOne()) return Logical;
  TRegion device;
  for (const TRect& r : Logical.Rects())
    if (const TRect d = ToDevice(r); !d.IsEmpty()) device.Include(d);
  return device;
}
