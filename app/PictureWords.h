// A picture's word: N.txt beside N.bmp, shown as the picture's caption.
#pragma once

#include <string>

#include "platform/graphics/Font.h"

// The words' font: the form's typeface, this height (pixels, as a font's negative height) and bold.
inline constexpr int kWordFontHeight = -20;
// Room kept free at each side of a word.
inline constexpr int kWordMargin = 4;
// Longest word kept, in characters.
inline constexpr size_t kMaxWordLength = 100;

// The first line of File as one clean line of UTF-8: control characters as spaces, broken sequences as
// U+FFFD, runs of spaces as one, at most kMaxWordLength characters; empty when there is none or the
// file cannot be read.
std::string ReadPictureWord(const std::string& File);
std::string CleanWord(const std::string& Text);

// Word as a caption: ampersands doubled, so that they are drawn and underline nothing, and cut with an
// ellipsis to MaxWidth pixels in Font.
std::string WordCaption(const std::string& Word, const TFont& Font, int MaxWidth);
