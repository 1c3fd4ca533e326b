// What a picture set is made of, as the board reads it and the picture tool writes it: the pictures 1 to
// kSetPictures as N.bmp, and beside each its sound (N with one of kSoundEndings) and its word (N.txt).
#pragma once

inline constexpr int kSetPictures = 20;

// Beside them, the same pictures at twice the size.
inline constexpr const char* kDoubleSizeFolder = "2x";

// In the order the board looks for them.
inline constexpr const char* kSoundEndings[] = {".ogg", ".opus", ".flac", ".wav", ".mp3"};
