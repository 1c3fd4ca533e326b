// Logical pixels, which all geometry is in, and the device pixels of a window at a scale S >= 1.
#pragma once

#include <cstdint>

#include "platform/graphics/Region.h"
#include "platform/graphics/Types.h"

// Every logical edge goes to one device edge, the same for every rectangle that has it: rectangles that
// share an edge in logical pixels share it in device pixels too, with neither overlap nor gap.
class TDeviceScale {
 public:
  TDeviceScale() = default;
  // Values below 1, and what is not a number, are taken as 1.
  explicit TDeviceScale(double Factor);

  double Factor() const { return FFactor; }
  bool IsOne() const { return FFactor == 1.0; }

  // The device edge of a logical edge: round(Logical * S), saturated to 32 bits.
  int32_t ToDevice(int64_t Logical) const;
  TRect ToDevice(const TRect& Logical) const;
  TPoint ToDevice(TPoint Logical) const { return {ToDevice(Logical.X), ToDevice(Logical.Y)}; }
  // The logical pixel a device pixel lies in, so that ToDevice(L) <= D < ToDevice(L + 1); below zero too.
  int32_t ToLogical(int64_t Device) const;
  TPoint ToLogical(TPoint Device) const { return {ToLogical(Device.X), ToLogical(Device.Y)}; }
  // Each edge to the logical pixel its device pixel lies in: a device area's whole logical pixels.
  TRect ToLogical(const TRect& Device) const;
  // The device rectangles of a logical region.
  TRegion ToDevice(const TRegion& Logical) const;

  friend bool operator==(const TDeviceScale& a, const TDeviceScale& b) { return a.FFactor == b.FFactor; }

 private:
  double FFactor = 1.0;
};
