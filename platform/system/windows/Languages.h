// The language Windows shows its own texts in, named as the message catalogs are.
#pragma once

#include <string>

// A Windows locale name as gettext names the language: "bg-BG" is "bg_BG", "sr-Latn-RS" is "sr_RS@latin";
// other scripts are left out. Empty for an empty name.
std::string GettextLanguage(const std::wstring& LocaleName);

// Whether the environment names the messages' language (LANGUAGE, LC_ALL, LC_MESSAGES or LANG, not empty),
// which then wins, as on Linux.
bool EnvironmentNamesLanguage();
