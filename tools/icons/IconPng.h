// Writes the program's icon images as PNG files, for the desktop's icon theme.
#pragma once

#include <string>

#include "platform/backend/Backend.h"

// A non-interlaced 8-bit RGBA PNG of the image; raises Exception naming the file when it cannot be written.
void WriteIconPng(const TIconImage& Image, const std::string& FileName);
