#include "platform/system/Utf8.h"

char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int more;
  char32_t code;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    more = 1;
    code = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    more = 2;
    code = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    more = 3;
    code = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return kReplacementChar;
  }
  for (; more > 0; --more) {
    if (i >= s.size()) return kReplacementChar;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < lo || b > hi) return kReplacementChar;
    lo = 0x80;
    hi = 0xBF;
    code = (code << 6) | (b & 0x3F);
    ++i;
  }
  return code;
}

void AppendUtf8(std::string& S, char32_t Cp) {
  if (Cp < 0x80) {
    S += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    S += static_cast<char>(0xC0 | (Cp >> 6));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    S += static_cast<char>(0xE0 | (Cp >> 12));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Cp >> 18));
    S += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}
