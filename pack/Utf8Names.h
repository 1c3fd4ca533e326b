// File names as the tool shows and compares them: a name is bytes, and may hold anything but "/" and NUL.
#pragma once

#include <string>
#include <string_view>

// Text with what a terminal would act on made visible: C0 controls and DEL as \e, \n, \r, \t or \xNN, C1
// controls as \u0080 to \u009f, and bytes that are not UTF-8 as \xNN. The rest stays as it is.
std::string Printable(std::string_view Text);

// Quotes a path for the shell when it needs it, for a command the user may copy; a name holding
// controls or bytes that are not UTF-8 is written as $'...' with them as \xNN.
std::string ShellQuote(const std::string& Text);

// Lower case for comparing names: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic letters; other
// code points and bytes that are not UTF-8 stay as they are.
std::string FoldCase(std::string_view Text);

// Whether Text holds a letter of any alphabet (not a digit, a sign, a mark or an emoji).
bool HasLetter(std::string_view Text);
