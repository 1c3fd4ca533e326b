// Windows: std::filesystem holds paths in UTF-16 there, so names are taken and given through char8_t
// (Utf8Path.h) and no ANSI code page is involved.
#include "app/pictures/FolderEntries.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/pictures/PictureFolder.h"
#include "app/pictures/Utf8Path.h"

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Variable(const wchar_t* Name) {
  const wchar_t* value = _wgetenv(Name);
  if (!value) return std::nullopt;
  return Utf8Text(fs::path(value));
}

}  // namespace

void ListFolder(const std::string& Folder, const std::function<void(std::string Name, bool IsFolder)>& Each) {
  std::error_code ec;
  for (fs::directory_iterator it(Utf8Path(Folder), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    Each(Utf8Text(it->path().filename()), it->is_directory(kind));
  }
}

bool IsOpenableFile(const std::string& Path) {
  std::error_code ec;
  const fs::file_status status = fs::status(Utf8Path(Path), ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

std::optional<std::string> HomeFromEnvironment() { return Variable(L"USERPROFILE"); }

std::optional<std::string> DataHomeFromEnvironment() { return Variable(L"APPDATA"); }

std::optional<std::string> StateHomeFromEnvironment() { return Variable(L"LOCALAPPDATA"); }

std::optional<std::string> ConfigHomeFromEnvironment() { return Variable(L"APPDATA"); }
