#include "platform/system/Translate.h"

#include <libintl.h>

#include <clocale>

void StartTranslations(const char* Domain, const std::string& LocaleDir) {
  // The messages and the character type, which the system's own reasons (strerror) are written in: without
  // it they come transliterated into Latin letters. Not the numbers: a decimal comma would change what the
  // programs read and write. The catalogs come as UTF-8 whatever the character type says.
  setlocale(LC_MESSAGES, "");
  setlocale(LC_CTYPE, "");
  bindtextdomain(Domain, LocaleDir.c_str());
  bind_textdomain_codeset(Domain, "UTF-8");
  textdomain(Domain);
}
