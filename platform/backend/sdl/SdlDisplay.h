// What SDL knows of the window system's connection. Apart, because the X11 headers it needs define names
// (None, Status, ...) that clash with the platform's.
#pragma once

struct SDL_Window;

// The descriptor of the X connection the window is on; -1 for a null window or another window system.
int X11ConnectionFd(SDL_Window* Window);
