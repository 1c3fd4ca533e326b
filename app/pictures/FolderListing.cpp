#include "app/pictures/FolderListing.h"

#include <filesystem>

#include "app/pictures/FolderEntries.h"
#include "app/pictures/Utf8Path.h"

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

std::string Joined(const std::string& Folder, const std::string& Name) { return Utf8Text(Utf8Path(Folder) / Utf8Path(Name)); }

}  // namespace

TFolderListing::TFolderListing(const std::string& Folder) : FFolder(Folder) {
  ListFolder(Folder, [this](std::string Name, bool IsFolder) {
    if (!IsFolder && HasCapitals(Name)) {
      auto [at, added] = FCapitals.try_emplace(AsciiLower(Name), Name);
      if (!added && Name < at->second) at->second = Name;
    }
    FNames.emplace(std::move(Name), IsFolder);
  });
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
  if (!IsOpenableFile(path)) return std::nullopt;
  return path;
}
