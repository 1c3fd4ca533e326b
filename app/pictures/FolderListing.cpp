#include "app/pictures/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HasCapitals(const std::string& Name) {
  for (const char c : Name)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

std::string AsciiLower(std::string Name) {
  for (char& c : Name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Name;
}

std::string Joined(const std::string& Folder, const std::string& Name) { return (fs::path(Folder) / Name).string(); }

}  // namespace

TFolderListing::TFolderListing(const std::string& Folder) : FFolder(Folder) {
  // readdir rather than the library's iterator: a folder of a hundred thousand files is read in a blink.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(Folder.c_str()), &::closedir);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      // Where a link leads, as the file system answers for the name.
      struct stat st {};
      folder = ::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
    }
    if (!folder && HasCapitals(name)) {
      auto [at, added] = FCapitals.try_emplace(AsciiLower(name), name);
      if (!added && name < at->second) at->second = name;
    }
    FNames.emplace(std::move(name), folder);
  }
}

const std::string* TFolderListing::Match(const std::string& Name) const {
  if (const auto exact = FNames.find(Name); exact != FNames.end()) return &exact->first;
  const std::string lower = AsciiLower(Name);
  const std::string* found = nullptr;
  if (const auto small = FNames.find(lower); small != FNames.end() && !small->second) found = &small->first;
  if (const auto capitals = FCapitals.find(lower); capitals != FCapitals.end() && (!found || capitals->second < *found))
    found = &capitals->second;
  return found;
}

std::string TFolderListing::Path(const std::string& Name) const {
  const std::string* match = Match(Name);
  return Joined(FFolder, match ? *match : Name);
}

std::optional<std::string> TFolderListing::File(const std::string& Name) const {
  const std::string* match = Match(Name);
  if (!match) return std::nullopt;
  const std::string path = Joined(FFolder, *match);
  // Asked only of names that are there: a folder, or a link that leads nowhere or to a folder, is no file.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return std::nullopt;
  return path;
}
