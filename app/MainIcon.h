// The program's window icon: a sky-blue tile with a sun over green hills, drawn in code so that the
// program ships no icon file.
#pragma once

#include <vector>

#include "platform/backend/Backend.h"

// The icon at 16, 24, 32 and 48 pixels, in that order; each size is laid out for its own pixel grid.
std::vector<TIconImage> MainIconImages();

// The icon at any size, for the desktop's icon theme: a size of the window's set as there, any other
// from the largest of those not above it (the smallest for sizes below 16), scaled to the new grid.
TIconImage MainIconImage(int Size);
