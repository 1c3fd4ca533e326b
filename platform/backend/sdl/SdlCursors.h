// The pointer's shapes, shared by every window.
#pragma once

#include <array>
#include <cstddef>

#include "platform/backend/Backend.h"

struct SDL_Cursor;

// Each shape is made the first time a window asks for it and kept until SDL's video shuts down.
class TSdlCursors {
 public:
  // Raises Exception for a shape that is none of TSystemCursor's; a display without the shape keeps the
  // one it shows.
  void Set(TSystemCursor Cursor);
  // Before SDL's video shuts down.
  void Free();

 private:
  std::array<SDL_Cursor*, static_cast<size_t>(TSystemCursor::Drag) + 1> FCursors{};
  int FCurrent = -1;
};
