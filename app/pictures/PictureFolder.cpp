#include "app/pictures/PictureFolder.h"

#include "app/pictures/FolderEntries.h"
#include "app/pictures/Utf8Path.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderBesideProgram = "images";
constexpr const char* kUserFolder = "picture-board/images";  // under the user's data folder
constexpr const char* kInstalledFolder = "../share/picture-board/images";  // from the program's folder

bool Absolute(const std::optional<std::string>& Path) { return Path && Utf8Path(*Path).is_absolute(); }

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::string UserPictureFolder(const std::optional<std::string>& XdgDataHome, const std::optional<std::string>& Home) {
  if (Absolute(XdgDataHome)) return Utf8Text((Utf8Path(*XdgDataHome) / kUserFolder).lexically_normal());
  // A relative HOME would make the folder depend on where the program was started.
  if (Absolute(Home)) return Utf8Text((Utf8Path(*Home) / ".local/share" / kUserFolder).lexically_normal());
  return {};
}

std::string UserPictureFolder() { return UserPictureFolder(DataHomeFromEnvironment(), HomeFromEnvironment()); }

std::vector<TPictureFolder> PictureFolderCandidates(const TPictureFolderQuery& Query) {
  if (Query.Given) return {{TPictureSource::psGiven, *Query.Given}};
  const fs::path exeDir = Utf8Path(Query.ExeName).parent_path();
  std::vector<TPictureFolder> list;
  list.push_back({TPictureSource::psBesideProgram, Utf8Text(exeDir / kFolderBesideProgram)});
  const std::string user = UserPictureFolder(Query.XdgDataHome, Query.Home);
  if (!user.empty()) list.push_back({TPictureSource::psUser, user});
  list.push_back({TPictureSource::psInstalled, Utf8Text((exeDir / kInstalledFolder).lexically_normal())});
  return list;
}

TPictureFolder ChoosePictureFolder(const TPictureFolderQuery& Query,
                                   const std::function<bool(const std::string&)>& IsFolder) {
  const std::vector<TPictureFolder> candidates = PictureFolderCandidates(Query);
  for (const TPictureFolder& c : candidates) {
    if (IsFolder(c.Path)) return c;
  }
  return candidates.front();
}

TPictureFolderQuery PictureFolderQuery(const std::string& ExeName, const std::optional<std::string>& Given) {
  TPictureFolderQuery q;
  q.Given = Given;
  q.ExeName = ExeName;
  q.XdgDataHome = DataHomeFromEnvironment();
  q.Home = HomeFromEnvironment();
  return q;
}

bool IsFolder(const std::string& Path) {
  std::error_code ec;
  return fs::is_directory(Utf8Path(Path), ec);
}

std::optional<std::string> MatchPictureName(const std::vector<std::string>& Names, const std::string& Wanted) {
  std::optional<std::string> found;
  for (const std::string& n : Names) {
    if (n == Wanted) return n;
    if (EqualIgnoringAsciiCase(n, Wanted) && (!found || n < *found)) found = n;
  }
  return found;
}

std::string PicturePath(const std::string& Folder, const std::string& Name) {
  const std::string exact = Utf8Text(Utf8Path(Folder) / Utf8Path(Name));
  std::error_code ec;
  // The usual case costs one look-up; the folder is listed only when the exact name is not there.
  if (fs::exists(Utf8Path(exact), ec)) return exact;
  std::vector<std::string> names;
  for (fs::directory_iterator it(Utf8Path(Folder), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_directory(ec)) names.push_back(Utf8Text(it->path().filename()));
  }
  const std::optional<std::string> match = MatchPictureName(names, Name);
  return match ? Utf8Text(Utf8Path(Folder) / Utf8Path(*match)) : exact;
}
