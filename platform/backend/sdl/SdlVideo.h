// SDL's video brought up on a window system a user can see, and what the backend's parts share of it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/backend/sdl/SdlCursors.h"
#include "platform/backend/sdl/SdlDriver.h"

// Points to pixels and back, rounded as SDL rounds a window's buffer.
inline int32_t ToPixels(int64_t Points, double Ratio) { return static_cast<int32_t>(std::lround(Points * Ratio)); }
inline int32_t ToPoints(int64_t Pixels, double Ratio) { return static_cast<int32_t>(std::lround(Pixels / Ratio)); }
// A size: never below one point.
inline int32_t ToPointSize(int64_t Pixels, double Ratio) { return std::max(1, ToPoints(Pixels, Ratio)); }

// Our windows by SDL's id, and how their sizes are counted.
struct TSdlWindowTable {
  // Wayland: windows are sized in the compositor's points, each with more pixels behind it on a
  // high-density output, and drawn through SDL's renderer at those pixels. The backend speaks pixels.
  bool Points = false;
  std::unordered_set<uint32_t> Ids;
  std::unordered_map<uint32_t, double> PixelsPerPoint;

  bool Known(uint32_t Id) const { return Ids.count(Id) != 0; }
  double Ratio(uint32_t Id) const {
    const auto it = PixelsPerPoint.find(Id);
    return it == PixelsPerPoint.end() ? 1.0 : it->second;
  }
};

// Held by the backend and by each window, so that a window destroyed after the backend finds SDL shut down
// rather than a dangling backend.
struct TSdlShared {
  std::string ApplicationId;
  bool VideoUp = false;
  TSdlWindowTable Windows;
  double DesktopPixelsPerPoint = 1;  // Wayland: what a new window gets
  TSdlCursors Cursors;

  // Raises Exception, naming the displays looked for, where neither X11 nor Wayland can be reached.
  void EnsureVideo();
};
