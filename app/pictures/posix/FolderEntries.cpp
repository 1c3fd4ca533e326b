#include "app/pictures/FolderEntries.h"

#include "app/pictures/PictureFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

void ListFolder(const std::string& Folder, const std::function<void(std::string Name, bool IsFolder)>& Each) {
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
    Each(std::move(name), folder);
  }
}

bool IsOpenableFile(const std::string& Path) {
  struct stat st {};
  return ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::optional<std::string> HomeFromEnvironment() {
  const char* value = std::getenv("HOME");
  std::optional<std::string> home = value ? std::optional<std::string>(value) : std::nullopt;
  if (!home || home->empty()) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = std::string(pw->pw_dir);
  }
  return home;
}

std::optional<std::string> DataHomeFromEnvironment() {
  const char* value = std::getenv("XDG_DATA_HOME");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> StateHomeFromEnvironment() {
  const char* value = std::getenv("XDG_STATE_HOME");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> ConfigHomeFromEnvironment() {
  const char* value = std::getenv("XDG_CONFIG_HOME");
  return value ? std::optional<std::string>(value) : std::nullopt;
}
