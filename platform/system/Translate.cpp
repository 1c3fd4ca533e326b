#include "platform/system/Translate.h"

#include <libintl.h>

#include <filesystem>
#include <system_error>

const char* Tr(const char* Text) { return gettext(Text); }

const char* TrN(const char* Singular, const char* Plural, unsigned long Count) {
  return ngettext(Singular, Plural, Count);
}

std::string Fill(const std::string& Text, std::initializer_list<std::string> Values) {
  std::string out;
  out.reserve(Text.size());
  auto value = Values.begin();
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '{' && i + 1 < Text.size() && Text[i + 1] == '}' && value != Values.end()) {
      out += *value++;
      ++i;
    } else {
      out += Text[i];
    }
  }
  return out;
}

std::string LocaleDirFor(const std::string& ExeName, const std::string& InstalledDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Through char8_t: the name is UTF-8 whatever the system's own narrow encoding (Windows' ANSI code page).
  const fs::path folder = fs::path(std::u8string(ExeName.begin(), ExeName.end())).parent_path();
  for (const fs::path& candidate : {folder / "locale", folder / ".." / "share" / "locale"})
    if (fs::is_directory(candidate, ec)) {
      const std::u8string found = candidate.lexically_normal().u8string();
      return std::string(found.begin(), found.end());
    }
  return InstalledDir;
}
