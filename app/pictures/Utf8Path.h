// Paths are held as UTF-8 text. std::filesystem takes and gives them through char8_t, so that a folder
// named in Cyrillic is the same folder on Windows (whose narrow functions use the ANSI code page) as on
// Linux. The standard library alone, so that the picture tool shares it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

inline std::filesystem::path Utf8Path(const std::string& Text) {
  return std::filesystem::path(std::u8string(Text.begin(), Text.end()));
}

inline std::string Utf8Text(const std::filesystem::path& Path) {
  const std::u8string text = Path.u8string();
  return std::string(text.begin(), text.end());
}

// A file by the base directory rules: Leaf under XdgHome where that is an absolute path, else under
// HomeFolder in Home (".config", ".local/state"); "" where neither is absolute (relative ones are ignored).
inline std::string BaseDirectoryFile(const std::optional<std::string>& XdgHome, const std::optional<std::string>& Home,
                                     const char* HomeFolder, const char* Leaf) {
  if (XdgHome && Utf8Path(*XdgHome).is_absolute()) return Utf8Text((Utf8Path(*XdgHome) / Leaf).lexically_normal());
  if (Home && Utf8Path(*Home).is_absolute())
    return Utf8Text((Utf8Path(*Home) / HomeFolder / Leaf).lexically_normal());
  return {};
}
