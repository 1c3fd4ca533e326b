// Reads a photo or drawing with libvips, turned upright and shrunk to its place on the board's bitmap.
#pragma once

#include <string>

#include "pack/PackInputs.h"
#include "pack/PictureCompose.h"

// Starts libvips once for the process; false when it cannot run.
bool StartPictureLoader(const char* Argv0);
void StopPictureLoader();

// The name endings of the kinds of picture the tool reads, as the picture library knows them (HEIC and
// AVIF only where its HEIF reader is installed), lower case with the dot.
TPictureSuffixes PictureSuffixes();

// The picture in File at the size FitPicture gives for its upright size, as 8-bit RGBA in sRGB. Raises
// EPackError naming the file and the reason when it is not a readable picture.
TRgbaImage LoadFittedPicture(const std::string& File, TPictureArea Area = {});

// The same, and the picture at exactly twice that size for high-density screens, made from the file
// too: the photo has the detail the double-size picture needs.
struct TFittedPair {
  TRgbaImage Usual;
  TRgbaImage Double;
};
TFittedPair LoadFittedPictures(const std::string& File, TPictureArea Area = {});
