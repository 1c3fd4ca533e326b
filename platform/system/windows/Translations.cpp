// The messages' language on Windows: the environment's where it names one, else the display language the
// user chose in Windows (libintl by itself would take that of the regional formats, which a Bulgarian
// family reading English Windows may well have set to Bulgaria).
#include <libintl.h>

#include <cstdlib>

#include "platform/system/Translate.h"
#include "platform/system/windows/Languages.h"
#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

std::string GettextLanguage(const std::wstring& LocaleName) {
  std::string out, script;
  size_t part = 0, start = 0;
  const std::string name = Narrow(LocaleName);
  while (start <= name.size() && !name.empty()) {
    size_t end = name.find('-', start);
    if (end == std::string::npos) end = name.size();
    const std::string piece = name.substr(start, end - start);
    if (part == 0) {
      out = piece;
    } else if (piece.size() == 4) {
      script = piece;
    } else if (piece.size() == 2 || piece.size() == 3) {
      out += '_' + piece;
    }
    ++part;
    start = end + 1;
  }
  if (script == "Latn") out += "@latin";
  return out;
}

bool EnvironmentNamesLanguage() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

void StartTranslations(const char* Domain, const std::string& LocaleDir) {
  if (!EnvironmentNamesLanguage()) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) > 0) {
      const std::string language = GettextLanguage(name);
      // libintl reads the variable at each lookup; the C runtime's own locale stays as it is.
      if (!language.empty()) _putenv_s("LC_MESSAGES", language.c_str());
    }
  }
  // A wide path: the catalogs are found wherever the program is installed, whatever the code page.
  wbindtextdomain(Domain, Widen(LocaleDir).c_str());
  bind_textdomain_codeset(Domain, "UTF-8");
  textdomain(Domain);
}
