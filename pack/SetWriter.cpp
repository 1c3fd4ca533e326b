#include "pack/SetWriter.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "pack/NaturalOrder.h"
#include "pack/PackError.h"
#include "pack/PackInputs.h"
#include "pack/PictureSet.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int Error) { return std::strerror(Error); }

// What a termination signal's handler needs to remove the staging folder: plain data only.
std::atomic<int> gStagingFd{-1};
std::atomic<int> gStagingParentFd{-1};
std::atomic<bool> gCommitted{false};
char gStagingName[NAME_MAX + 1];
// "N.bmp", "2x/N.bmp", "N.ogg" and "N.txt": all a staging folder of ours holds.
char gStagedNames[4 * kSetPictures][12];

void PrepareStagedNames() {
  for (int n = 1; n <= kSetPictures; ++n) {
    std::snprintf(gStagedNames[n - 1], sizeof gStagedNames[0], "%d.bmp", n);
    std::snprintf(gStagedNames[kSetPictures + n - 1], sizeof gStagedNames[0], "%s/%d.bmp", kDoubleSizeFolder, n);
    std::snprintf(gStagedNames[2 * kSetPictures + n - 1], sizeof gStagedNames[0], "%d.ogg", n);
    std::snprintf(gStagedNames[3 * kSetPictures + n - 1], sizeof gStagedNames[0], "%d.txt", n);
  }
}

// The folder's own entry on the disk, so a rename survives a power cut.
void SyncFolder(const fs::path& Folder) {
  int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string StagingPrefix(const fs::path& Folder, const char* Kind) {
  std::string name = ".";  // appended piecewise: GCC 12 at -O3 warns falsely about "." + a string
  name += Folder.filename().string();
  name += Kind;
  name += "-";
  return name;
}

// A folder that a run of this tool made for Folder: ".NAME.new-XXXXXX" or ".NAME.old-XXXXXX".
bool IsStagingName(const std::string& Name, const fs::path& Folder) {
  for (const char* kind : {".new", ".old"}) {
    const std::string prefix = StagingPrefix(Folder, kind);
    if (Name.size() == prefix.size() + 6 && Name.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

bool IsPlainFile(const fs::directory_entry& E) {
  std::error_code ec;
  return fs::is_regular_file(E.symlink_status(ec));
}

bool IsPlainFolder(const fs::directory_entry& E) {
  std::error_code ec;
  return fs::is_directory(E.symlink_status(ec));
}

// Removes what a staging folder of this tool holds (the names of a set, and its double-size folder), then
// the folder itself if that left it empty; anything else stays. True when Folder is gone.
bool RemoveStagedSet(const fs::path& Folder) {
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (TSetWriter::IsSetFileName(name) && IsPlainFile(*it)) {
      fs::remove(it->path(), ec);
      ec.clear();
    } else if (name == kDoubleSizeFolder && IsPlainFolder(*it)) {
      RemoveStagedSet(it->path());
    }
  }
  return ::rmdir(Folder.c_str()) == 0;
}

bool IsSetPictureName(const std::string& Name) {
  return TSetWriter::IsSetFileName(Name) && Name.size() > 4 && ::strcasecmp(Name.c_str() + Name.size() - 4, ".bmp") == 0;
}

// The number of a set's file name ("7" of "7.ogg").
std::string NumberOf(const std::string& Name) { return Name.substr(0, Name.find('.')); }

// A folder as a picture set, by the board's rule: it holds a set when it holds picture 1 (1.bmp in any
// letter case); then its pictures N.bmp, the sounds and words beside a picture of the same number and
// the pictures of its double-size folder are the set's. Nothing of a folder without picture 1 is.
struct TFolderSet {
  bool Empty = true;  // nothing in it but Own
  bool HoldsSet = false;
  std::vector<fs::path> Files;      // the set's
  std::vector<std::string> Others;  // the rest, by name; "2x/name" inside the double-size folder
  std::string ListError;
};

TFolderSet ReadFolderSet(const fs::path& Folder, const std::string& Own = {}) {
  TFolderSet set;
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(Folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (Own.empty() || it->path().filename() != Own) entries.push_back(*it);
  if (ec) set.ListError = ec.message();
  set.Empty = entries.empty();
  std::vector<std::string> pictures;  // numbers
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    if (IsSetPictureName(name) && IsPlainFile(e)) pictures.push_back(NumberOf(name));
  }
  set.HoldsSet = std::find(pictures.begin(), pictures.end(), "1") != pictures.end();
  for (const fs::directory_entry& e : entries) {
    const std::string name = e.path().filename().string();
    if (set.HoldsSet && TSetWriter::IsSetFileName(name) && IsPlainFile(e) &&
        std::find(pictures.begin(), pictures.end(), NumberOf(name)) != pictures.end()) {
      set.Files.push_back(e.path());
    } else if (set.HoldsSet && name == kDoubleSizeFolder && IsPlainFolder(e)) {
      for (fs::directory_iterator it(e.path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string inner = it->path().filename().string();
        if (IsSetPictureName(inner) && IsPlainFile(*it))
          set.Files.push_back(it->path());
        else
          set.Others.push_back(std::string(kDoubleSizeFolder) + "/" + inner);
      }
      if (ec) set.ListError = ec.message();
    } else {
      set.Others.push_back(name);
    }
  }
  std::sort(set.Others.begin(), set.Others.end(), NaturalLess);
  return set;
}

// Removes the set in Folder (as ReadFolderSet tells it), then its double-size folder and Folder itself if
// that left them empty. True when Folder is gone.
bool RemoveSetFolder(const fs::path& Folder) {
  for (const fs::path& f : ReadFolderSet(Folder).Files) {
    std::error_code ec;
    fs::remove(f, ec);
  }
  ::rmdir((Folder / kDoubleSizeFolder).c_str());
  return ::rmdir(Folder.c_str()) == 0;
}

// Refuses a folder holding anything but a picture set, or, without picture 1, anything at all. Own is the
// staging folder of this run when it lies inside.
void CheckHoldsOnlyASet(const fs::path& Folder, const std::string& Own = {}) {
  const TFolderSet set = ReadFolderSet(Folder, Own);
  if (!set.ListError.empty()) throw EPackError(Folder.string() + ": " + set.ListError);
  if (set.Empty) return;
  if (!set.HoldsSet)
    throw EPackError(Fill(Tr("{} holds no picture set (no 1.bmp) but other files ({}); a set would replace them "
                             "all, so give an empty or a new folder with --into"),
                          {Folder.string(), SomeNames(set.Others)}));
  if (!set.Others.empty())
    throw EPackError(Fill(Tr("{} holds other things than a picture set ({}); it would be replaced whole, so "
                             "give an empty or a new folder with --into"),
                          {Folder.string(), SomeNames(set.Others)}));
}

// Staging folders of Folder's that earlier runs left in Where: those that no running tool holds (its
// lock) lose the pictures they hold and go, when nothing else is in them.
void RemoveLeftStaging(const fs::path& Where, const fs::path& Folder) {
  std::error_code ec;
  for (fs::directory_iterator it(Where, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!IsStagingName(it->path().filename().string(), Folder) || !IsPlainFolder(*it)) continue;
    const int fd = ::open(it->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) RemoveStagedSet(it->path());
    ::close(fd);
  }
}

// The termination signals wait while the set is being swapped in, so that the swap is never cut half-way
// and the handler never removes a folder that has just become the set. Any thread may take a signal
// (the picture library's workers too), so the handler itself asks.
std::atomic<bool> gSwapping{false};
std::atomic<int> gPendingSignal{0};

// Translated before any signal comes: a handler may not look anything up.
char gStoppedText[2][512];

void OnTerminationSignal(int Signal) {
  if (gSwapping.load()) {
    gPendingSignal = Signal;
    return;
  }
  const char* text = gStoppedText[TSetWriter::AbandonFromSignal() ? 1 : 0];
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
  ::_exit(128 + Signal);
}

class TSignalsHeld {
 public:
  TSignalsHeld() { gSwapping = true; }
  ~TSignalsHeld() {
    gSwapping = false;
    if (const int s = gPendingSignal.exchange(0)) OnTerminationSignal(s);
  }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;
};

bool IsMountPoint(const fs::path& Folder) {
  struct stat self {}, parent {};
  if (::stat(Folder.c_str(), &self) != 0 || ::stat(Folder.parent_path().c_str(), &parent) != 0) return false;
  return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

}  // namespace

bool RemovePictureSet(const fs::path& Folder, std::vector<std::string>& Kept) {
  std::error_code ec;
  fs::path folder = fs::absolute(Folder, ec).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();
  if (fs::is_symlink(fs::symlink_status(folder, ec))) folder = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) return false;
  RemoveLeftStaging(folder.parent_path(), folder);
  RemoveLeftStaging(folder, folder);
  const TFolderSet set = ReadFolderSet(folder);
  if (!set.ListError.empty()) throw EPackError(folder.string() + ": " + set.ListError);
  Kept = set.Others;
  if (!set.HoldsSet) return false;
  if (RemoveSetFolder(folder)) {
    Kept.clear();
    return true;
  }
  Kept.clear();
  for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    Kept.push_back(it->path().filename().string());
  std::sort(Kept.begin(), Kept.end());
  return true;
}

bool TSetWriter::IsSetFileName(const std::string& Name) {
  size_t dot = Name.find('.');
  if (dot == 0 || dot > 2 || dot == std::string::npos || Name[0] == '0') return false;
  int n = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (Name[i] < '0' || Name[i] > '9') return false;
    n = n * 10 + (Name[i] - '0');
  }
  std::string ext = Name.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // A picture, its sound, its word.
  return n >= 1 && n <= kSetPictures &&
         (ext == ".bmp" || ext == ".txt" ||
          std::find_if(std::begin(kSoundEndings), std::end(kSoundEndings), [&](const char* e) { return ext == e; }) !=
              std::end(kSoundEndings));
}

void TSetWriter::EndOnTerminationSignals() {
  std::snprintf(gStoppedText[0], sizeof gStoppedText[0], "picture-board-pack: %s\n",
                Tr("stopped; the set was not changed"));
  std::snprintf(gStoppedText[1], sizeof gStoppedText[1], "picture-board-pack: %s\n",
                Tr("stopped; the new set is in place"));
  struct sigaction sa {};
  sa.sa_handler = OnTerminationSignal;
  sigemptyset(&sa.sa_mask);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sa.sa_mask, s);
  for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

bool TSetWriter::AbandonFromSignal() {
  const int fd = gStagingFd.exchange(-1);
  if (fd >= 0) {
    for (const char* name : gStagedNames) ::unlinkat(fd, name, 0);
    ::unlinkat(fd, kDoubleSizeFolder, AT_REMOVEDIR);
    const int parent = gStagingParentFd.load();
    if (parent >= 0) ::unlinkat(parent, gStagingName, AT_REMOVEDIR);
  }
  return gCommitted.load();
}

TSetWriter::TSetWriter(const fs::path& Folder) {
  std::error_code ec;
  fs::path folder = fs::absolute(Folder, ec).lexically_normal();
  if (ec) throw EPackError(Folder.string() + ": " + ec.message());
  if (!folder.has_filename()) folder = folder.parent_path();
  // A link to the set's folder stays a link: the set is swapped in where it points.
  if (fs::is_symlink(fs::symlink_status(folder, ec))) {
    folder = fs::canonical(folder, ec);
    if (ec) throw EPackError(Folder.string() + ": " + ec.message());
  }
  FFolder = folder;
  fs::file_status st = fs::status(FFolder, ec);
  const bool exists = fs::exists(st);
  if (exists && !fs::is_directory(st)) throw EPackError(Fill(Tr("{} is not a folder"), {FFolder.string()}));
  if (!exists) {
    fs::create_directories(FFolder.parent_path(), ec);
    if (ec) throw EPackError(Fill(Tr("cannot make the folder {}: {}"), {FFolder.parent_path().string(), ec.message()}));
  }
  // The root of a mounted drive cannot be renamed, and the folder above it is seldom the user's to write.
  FInside = exists && (FFolder == FFolder.root_path() || IsMountPoint(FFolder) ||
                       ::access(FFolder.parent_path().c_str(), W_OK) != 0);
  RemoveLeftStaging(FFolder.parent_path(), FFolder);
  if (exists) {
    RemoveLeftStaging(FFolder, FFolder);
    CheckHoldsOnlyASet(FFolder);
  }
  PrepareStagedNames();
  gCommitted = false;
}

TSetWriter::~TSetWriter() {
  if (FStagingFd < 0) return;
  gStagingFd = -1;
  gStagingParentFd = -1;
  if (!FCommitted) {
    std::error_code ec;
    fs::remove_all(FStaging, ec);
  }
  ::close(FParentFd);
  ::close(FStagingFd);
}

void TSetWriter::MakeStaging() {
  const fs::path where = FInside ? FFolder : FFolder.parent_path();
  std::string pattern = (where / (StagingPrefix(FFolder, ".new") + "XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    throw EPackError(Fill(FInside ? Tr("cannot make a folder in {}: {}") : Tr("cannot make a folder beside {}: {}"),
                          {FFolder.string(), Reason(errno)}));
  }
  FStaging = fs::path(buf.data());
  // mkdtemp keeps the folder to its owner; a picture folder is as open as any other the user makes.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(FStaging.c_str(), 0777 & ~mask);
  // Held until the end: a later run leaves alone a staging folder that a running one holds.
  const int fd = ::open(FStaging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int parent = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || parent < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    if (parent >= 0) ::close(parent);
    if (fd >= 0) ::close(fd);
    ::rmdir(FStaging.c_str());
    throw EPackError(Fill(Tr("cannot use the folder {}: {}"), {FStaging.string(), Reason(e)}));
  }
  FStagingFd = fd;
  FParentFd = parent;
  std::snprintf(gStagingName, sizeof gStagingName, "%s", FStaging.filename().c_str());
  gCommitted = false;
  gStagingParentFd = parent;
  gStagingFd = fd;
}

void TSetWriter::Write(const std::string& Name, const std::string& Bytes) {
  if (FStagingFd < 0) MakeStaging();
  fs::path file = FStaging / Name;
  // A picture of the double-size folder: the folder is made with the first one.
  if (file.parent_path() != FStaging) {
    std::error_code ec;
    fs::create_directory(file.parent_path(), ec);
    if (ec) throw EPackError(Fill(Tr("cannot write {}: {}"), {(FFolder / Name).string(), ec.message()}));
  }
  auto fail = [&](int Error) {
    throw EPackError(Fill(Tr("cannot write {}: {}"), {(FFolder / Name).string(), Reason(Error)}));
  };
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno);
  size_t done = 0;
  while (done < Bytes.size()) {
    ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int e = n < 0 ? errno : ENOSPC;
      ::close(fd);
      fail(e);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) fail(errno);
}

void TSetWriter::Commit() {
  if (FStagingFd < 0) MakeStaging();
  const TSignalsHeld held;
  // The files reach the disk before the swap, so a power cut never leaves a set of empty files. One
  // flush of the whole file system costs one journal commit instead of one for each file; a full disk
  // may show only here.
  if (::syncfs(FStagingFd) != 0) {
    throw EPackError(Fill(FInside ? Tr("cannot write the new set in {}: {}") : Tr("cannot write the new set beside {}: {}"),
                          {FFolder.string(), Reason(errno)}));
  }
  // Something may have come into the folder while the pictures were made: it is not ours to throw away.
  std::error_code ec;
  if (fs::exists(FFolder, ec)) {
    try {
      CheckHoldsOnlyASet(FFolder, FInside ? FStaging.filename().string() : std::string());
    } catch (const EPackError& e) {
      throw EPackError(Fill(Tr("{} (it changed while the set was made)"), {e.what()}));
    }
  }
  try {
    if (FInside)
      ReplaceEachPicture();
    else
      SwapWhole();
  } catch (const EPackError&) {
    // Some pictures may be new already: a signal now must not take the rest away unsaid.
    if (FCommitted) gStagingFd = -1;
    throw;
  }
  // The folder the handler would empty is the set now, or its old pictures: nothing of it is the
  // handler's any more.
  gStagingFd = -1;
  gCommitted = true;
  SyncFolder(FInside ? FFolder : FFolder.parent_path());
}

void TSetWriter::SwapWhole() {
  if (::renameat2(AT_FDCWD, FStaging.c_str(), AT_FDCWD, FFolder.c_str(), RENAME_NOREPLACE) == 0) {
    FCommitted = true;
    return;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // No atomic rename on this file system: a plain one, into a folder that is not there.
    if (!fs::exists(FFolder)) {
      if (::rename(FStaging.c_str(), FFolder.c_str()) != 0)
        throw EPackError(Fill(Tr("cannot make {}: {}"), {FFolder.string(), Reason(errno)}));
      FCommitted = true;
      return;
    }
  } else if (errno != EEXIST) {
    throw EPackError("cannot make " + FFolder.string() + ": " + Reason(errno));
  }
  fs::path old = FStaging;
  // One step swaps the two folders, so at every moment Folder holds a whole set.
  if (::renameat2(AT_FDCWD, FStaging.c_str(), AT_FDCWD, FFolder.c_str(), RENAME_EXCHANGE) == 0) {
    FCommitted = true;
  } else if (errno == EINVAL || errno == ENOSYS) {
    // A file system without the swap: two renames, the old set put back if the second fails.
    std::string pattern = (FFolder.parent_path() / (StagingPrefix(FFolder, ".old") + "XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data()))
      throw EPackError(Fill(Tr("cannot make a folder beside {}: {}"), {FFolder.string(), Reason(errno)}));
    old = fs::path(buf.data());
    if (::rename(FFolder.c_str(), old.c_str()) != 0) {
      int e = errno;
      ::rmdir(old.c_str());
      throw EPackError(Fill(Tr("cannot replace {}: {}"), {FFolder.string(), Reason(e)}));
    }
    if (::rename(FStaging.c_str(), FFolder.c_str()) != 0) {
      int e = errno;
      ::rename(old.c_str(), FFolder.c_str());
      throw EPackError(Fill(Tr("cannot replace {}: {}"), {FFolder.string(), Reason(e)}));
    }
    FCommitted = true;
  } else {
    throw EPackError(Fill(Tr("cannot replace {}: {}"), {FFolder.string(), Reason(errno)}));
  }
  // The old set: its pictures go; whatever else came into it in the last moment stays, and is named.
  if (!RemoveSetFolder(old)) FWarnings.push_back(Fill(Tr("kept {}: it holds files this tool did not write"), {old.string()}));
}

// Each picture's file is replaced in one step, so every picture of the set is whole at every moment, old
// or new; the double-size folder is swapped whole after them.
void TSetWriter::ReplaceEachPicture() {
  const int folder = ::open(FFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw EPackError(Fill(Tr("cannot replace {}: {}"), {FFolder.string(), Reason(errno)}));
  struct TClose {
    int Fd;
    ~TClose() { ::close(Fd); }
  } closeFolder{folder};
  std::vector<std::string> moved;
  for (int n = 1; n <= kSetPictures; ++n) {
    const std::string name = std::to_string(n) + ".bmp";
    if (::renameat(FStagingFd, name.c_str(), folder, name.c_str()) != 0) {
      if (n == 1) throw EPackError(Fill(Tr("cannot replace {}: {}"), {FFolder.string(), Reason(errno)}));
      // Part of the set is new already: say so, since the old set is gone as a whole.
      throw EPackError(Fill(Tr("cannot replace {}: {}; pictures 1 to {} are new"),
                            {(FFolder / name).string(), Reason(errno), std::to_string(n - 1)}));
    }
    moved.push_back(name);
    // Its sound and word, where the new set has them.
    for (const char* ending : {".ogg", ".txt"}) {
      const std::string other = std::to_string(n) + ending;
      if (::renameat(FStagingFd, other.c_str(), folder, other.c_str()) == 0) moved.push_back(other);
    }
  }
  FCommitted = true;
  // What is left of the old set: pictures under names of another letter case, sounds and words the new
  // set has not.
  std::error_code ec;
  for (fs::directory_iterator it(FFolder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsSetFileName(name) && IsPlainFile(*it) && std::find(moved.begin(), moved.end(), name) == moved.end()) {
      std::error_code rec;
      fs::remove(it->path(), rec);
    }
  }
  const fs::path doubles = FFolder / kDoubleSizeFolder;
  const fs::path newDoubles = FStaging / kDoubleSizeFolder;
  if (fs::exists(newDoubles, ec)) {
    if (::renameat2(AT_FDCWD, newDoubles.c_str(), AT_FDCWD, doubles.c_str(), RENAME_NOREPLACE) != 0) {
      if (::renameat2(AT_FDCWD, newDoubles.c_str(), AT_FDCWD, doubles.c_str(), RENAME_EXCHANGE) != 0) {
        // Without the swap: the old double-size pictures go, so that none stays beside a new picture.
        RemoveStagedSet(doubles);
        if (::rename(newDoubles.c_str(), doubles.c_str()) != 0)
          FWarnings.push_back(Fill(Tr("cannot replace {}: {}"), {doubles.string(), Reason(errno)}));
      }
    }
  }
  if (!RemoveStagedSet(FStaging))
    FWarnings.push_back(Fill(Tr("kept {}: it holds files this tool did not write"), {FStaging.string()}));
}
