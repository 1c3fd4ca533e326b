// Windows speaks UTF-16 in its wide-character functions; the program keeps its text in UTF-8. Includes no
// Windows header, whose macros (RGB, GetRValue ...) would clash with the platform's own names.
#pragma once

#include <string>

// The UTF-8 text as UTF-16; a broken sequence becomes U+FFFD, as Windows converts it.
std::wstring Widen(const std::string& Text);
std::string Narrow(const std::wstring& Text);
// What Windows says of an error code, in the user's language, without the line break it ends with.
std::string SystemErrorText(unsigned long Code);
