#include "platform/backend/sdl/SdlMessageBox.h"

#include <SDL.h>

#include <cstdio>

#include "platform/backend/sdl/SdlDriver.h"

void ShowSdlMessageBox(SDL_Window* Parent, const std::string& Title, const std::string& Text, bool IsError) {
  // Return and Escape both close it, the way a one-button box closes everywhere else.
  const SDL_MessageBoxButtonData ok{
      SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
  const SDL_MessageBoxData box{
      static_cast<Uint32>(IsError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION),
      Parent,
      Title.c_str(),
      Text.c_str(),
      1,
      &ok,
      nullptr};
  int pressed = -1;
  const TMessageBoxGuard guard;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    // Without a display the user can still read it where the program was started from.
    std::fprintf(stderr, "%s: %s\n", Title.c_str(), Text.c_str());
  }
}
