// Writes pictures as 24-bit Windows bitmaps, the kind the board reads and every painting program opens.
#pragma once

#include <string>

#include "pack/PictureCompose.h"

// The whole file: headers, then the rows bottom-up, each padded to four bytes. Nothing in it depends on
// the time or the machine, so the same picture gives the same bytes.
std::string EncodeBmp24(const TPackedPicture& Picture);
