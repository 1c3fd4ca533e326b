// Name order as people expect it: runs of digits compare by their value, so 2.jpg comes before 10.jpg.
#pragma once

#include <string_view>

// Negative, zero or positive; zero only for equal strings, so the order is total and a sort is the same
// on every machine.
int NaturalCompare(std::string_view A, std::string_view B);

inline bool NaturalLess(std::string_view A, std::string_view B) { return NaturalCompare(A, B) < 0; }
