// The kept places' files as POSIX keeps them: written whole and renamed over, locked with flock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/BoardState.h"
#include "platform/system/Translate.h"

namespace fs = std::filesystem;

bool WriteFileWhole(const std::string& Path, const std::string& Bytes, std::string& Error) {
  const fs::path path(Path);
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Error = ec.message();
    return false;
  }
  std::string temp = path.string();
  temp += ".new-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    Error = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < Bytes.size()) {
    const ssize_t n = ::write(fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // Whole on the disk before it takes the old one's place, so a power cut leaves one or the other.
  ok = ok && ::fsync(fd) == 0;
  const int writeError = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(temp.c_str(), Path.c_str()) != 0) {
    Error = std::strerror(ok ? errno : writeError);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<TBoardStateLock> TBoardStateLock::Take(const std::string& Path, bool& Busy, std::string& Error) {
  Busy = false;
  std::error_code ec;
  fs::create_directories(fs::path(Path).parent_path(), ec);
  if (ec) {
    Error = ec.message();
    return nullptr;
  }
  const std::string name = Path + ".lock";
  // O_NOFOLLOW: a link put there must not make the board create or lock a file elsewhere.
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) {
    Error = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Error = Tr("It is not a regular file.");
    ::close(fd);
    return nullptr;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    Busy = errno == EWOULDBLOCK;
    Error = std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TBoardStateLock>(new TBoardStateLock(fd));
}

TBoardStateLock::~TBoardStateLock() { ::close(static_cast<int>(FHandle)); }

void RemoveWriteLeftovers(const std::string& Path) {
  const fs::path path(Path);
  const std::string prefix = path.filename().string() + ".new-";
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // mkstemp's six characters after the prefix, nothing else.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
      ::unlink(it->path().c_str());
  }
}

std::string SetAside(const std::string& Path, std::string& Error) {
  struct stat st {};
  if (::lstat(Path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    Error = Tr("It is not a regular file.");
    return {};
  }
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = AsideName(Path, n);
    // A hard link never replaces what is there; the old name goes only once the new one holds the file.
    if (::link(Path.c_str(), aside.c_str()) == 0) {
      ::unlink(Path.c_str());
      return aside;
    }
    if (errno != EEXIST) {
      Error = std::strerror(errno);
      return {};
    }
  }
  Error = std::strerror(EEXIST);
  return {};
}
