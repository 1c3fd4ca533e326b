// UTF-8 as every part of the program reads it: captions, drawn text and typed characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr char32_t kReplacementChar = 0xFFFD;

// One code point from s at i (i < s.size()), advancing i. A malformed sequence (a stray or invalid
// byte, an overlong form, a surrogate, beyond U+10FFFF, cut short) yields U+FFFD and consumes only
// its longest valid-looking prefix, so the byte that broke it starts the next character.
char32_t NextCodePoint(std::string_view s, size_t& i);

// Appends the code point Cp to S in UTF-8.
void AppendUtf8(std::string& S, char32_t Cp);
