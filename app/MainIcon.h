// The program's window icon: a sky-blue tile with a sun over green hills, drawn in code so that the
// program ships no icon file.
#pragma once

#include <vector>

#include "platform/backend/Backend.h"

// The icon at 16, 24, 32 and 48 pixels, in that order; each size is laid out for its own pixel grid.
std::vector<TIconImage> MainIconImages();
