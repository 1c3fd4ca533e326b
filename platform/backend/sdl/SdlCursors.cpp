#include "platform/backend/sdl/SdlCursors.h"

#include <SDL.h>

#include "platform/system/SysUtils.h"

namespace {

SDL_SystemCursor SdlCursorFor(TSystemCursor c) {
  switch (c) {
    case TSystemCursor::Arrow: return SDL_SYSTEM_CURSOR_ARROW;
    case TSystemCursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case TSystemCursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case TSystemCursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case TSystemCursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case TSystemCursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case TSystemCursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case TSystemCursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case TSystemCursor::No: return SDL_SYSTEM_CURSOR_NO;
    case TSystemCursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case TSystemCursor::Drag: return SDL_SYSTEM_CURSOR_ARROW;
  }
  return SDL_SYSTEM_CURSOR_ARROW;
}

// The window system has no shape for "dragging something": an arrow carrying a sheet, X black, . white.
SDL_Cursor* CreateDragCursor() {
  static constexpr const char* kArt[16] = {
      "X               ", "XX              ", "X.X             ", "X..X            ",
      "X...X           ", "X....X          ", "X.....X         ", "X......X        ",
      "X....XXXX       ", "X.X..X          ", "XX X..X XXXXXX  ", "X  X..X X....X  ",
      "    X..XX....X  ", "    XXX X....X  ", "        X....X  ", "        XXXXXX  ",
  };
  std::array<Uint8, 32> data{};
  std::array<Uint8, 32> mask{};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = kArt[y][x];
      const auto bit = static_cast<Uint8>(0x80 >> (x % 8));
      const size_t at = static_cast<size_t>(y * 2 + x / 8);
      if (c != ' ') mask[at] |= bit;
      if (c == 'X') data[at] |= bit;
    }
  return SDL_CreateCursor(data.data(), mask.data(), 16, 16, 0, 0);
}

}  // namespace

void TSdlCursors::Set(TSystemCursor Cursor) {
  const int index = static_cast<int>(Cursor);
  if (index < 0 || index >= static_cast<int>(FCursors.size())) {
    throw Exception("Unknown cursor " + IntToStr(index));
  }
  if (FCurrent == index) return;
  SDL_Cursor*& c = FCursors[static_cast<size_t>(index)];
  if (!c) c = Cursor == TSystemCursor::Drag ? CreateDragCursor() : SDL_CreateSystemCursor(SdlCursorFor(Cursor));
  if (!c) return;
  SDL_SetCursor(c);
  FCurrent = index;
}

void TSdlCursors::Free() {
  for (SDL_Cursor*& c : FCursors) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  FCurrent = -1;
}
