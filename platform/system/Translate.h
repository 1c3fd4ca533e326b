// The texts a person reads, in the language the locale asks for where a translation exists.
#pragma once

#include <initializer_list>
#include <string>

// Takes the language from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and the translations of
// Domain from the catalogs under LocaleDir (LocaleDir/<language>/LC_MESSAGES/Domain.mo), always as UTF-8.
// Only the messages' category of the locale changes.
void StartTranslations(const char* Domain, const std::string& LocaleDir);

// Text in the user's language; Text itself when there is no translation.
const char* Tr(const char* Text);

// Marks a text for translation where it is defined; Tr translates it where it is shown.
constexpr const char* TrNoop(const char* Text) { return Text; }

// Singular or Plural in the user's language, as the language's rule for Count says.
const char* TrN(const char* Singular, const char* Plural, unsigned long Count);

// Text with each "{}" replaced by the next of Values, in order.
std::string Fill(const std::string& Text, std::initializer_list<std::string> Values);

// Where the catalogs of a program at ExeName lie: "locale" beside it (a build folder), else
// "../share/locale" from its folder (an installation), else InstalledDir.
std::string LocaleDirFor(const std::string& ExeName, const std::string& InstalledDir);
