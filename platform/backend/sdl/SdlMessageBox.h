// SDL's own message box, for when the program has none of its own to show.
#pragma once

#include <string>

struct SDL_Window;

// Modal over Parent where there is one. Without a display the text goes to standard error instead.
void ShowSdlMessageBox(SDL_Window* Parent, const std::string& Title, const std::string& Text, bool IsError);
