#include "pack/SetWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "pack/PackError.h"
#include "pack/PictureSet.h"

namespace fs = std::filesystem;

namespace {

std::string Reason(int Error) { return std::strerror(Error); }

// The folder's own entry on the disk, so a rename survives a power cut.
void SyncFolder(const fs::path& Folder) {
  int fd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path MakeStaging(const fs::path& Folder, const char* Kind) {
  std::string name = ".";  // appended piecewise: GCC 12 at -O3 warns falsely about "." + a string
  name += Folder.filename().string();
  name += Kind;
  name += "-XXXXXX";
  std::string pattern = (Folder.parent_path() / name).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) {
    throw EPackError("cannot make a folder beside " + Folder.string() + ": " + Reason(errno));
  }
  return fs::path(buf.data());
}

// Refuses a folder holding anything but pictures 1.bmp to 20.bmp and, at the top, their double-size folder.
void CheckHoldsOnlyASet(const fs::path& Folder, bool Top) {
  std::error_code ec;
  fs::directory_iterator it(Folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    const bool doubles = Top && name == kDoubleSizeFolder && it->is_directory() && !it->is_symlink();
    if (doubles) {
      CheckHoldsOnlyASet(it->path(), false);
      continue;
    }
    if (!TSetWriter::IsSetFileName(name) || !it->is_regular_file()) {
      throw EPackError(Folder.string() + " holds other things than a picture set (" + name +
                       "); it would be replaced whole, so give an empty or a new folder with --into");
    }
  }
  if (ec) throw EPackError(Folder.string() + ": " + ec.message());
}

}  // namespace

bool TSetWriter::IsSetFileName(const std::string& Name) {
  size_t dot = Name.find('.');
  if (dot == 0 || dot > 2 || Name.size() != dot + 4 || Name[0] == '0') return false;
  int n = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (Name[i] < '0' || Name[i] > '9') return false;
    n = n * 10 + (Name[i] - '0');
  }
  std::string ext = Name.substr(dot);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return n >= 1 && n <= kSetSize && ext == ".bmp";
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
  if (fs::exists(st)) {
    if (!fs::is_directory(st)) throw EPackError(FFolder.string() + " is not a folder");
    CheckHoldsOnlyASet(FFolder, true);
  }
  fs::create_directories(FFolder.parent_path(), ec);
  if (ec) throw EPackError("cannot make the folder " + FFolder.parent_path().string() + ": " + ec.message());
  FStaging = MakeStaging(FFolder, ".new");
  // mkdtemp keeps the folder to its owner; a picture folder is as open as any other the user makes.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(FStaging.c_str(), 0777 & ~mask);
}

TSetWriter::~TSetWriter() {
  if (!FCommitted && !FStaging.empty()) {
    std::error_code ec;
    fs::remove_all(FStaging, ec);
  }
}

void TSetWriter::Write(const std::string& Name, const std::string& Bytes) {
  fs::path file = FStaging / Name;
  // A picture of the double-size folder: the folder is made with the first one.
  if (file.parent_path() != FStaging) {
    std::error_code ec;
    fs::create_directory(file.parent_path(), ec);
    if (ec) throw EPackError("cannot write " + (FFolder / Name).string() + ": " + ec.message());
  }
  auto fail = [&](int Error) {
    throw EPackError("cannot write " + (FFolder / Name).string() + ": " + Reason(Error));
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
  // The files reach the disk before the swap, so a power cut never leaves a set of empty files. One
  // flush of the whole file system costs one journal commit instead of one for each file; a full disk
  // may show only here.
  int fd = ::open(FStaging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) {
    int e = errno;
    if (fd >= 0) ::close(fd);
    throw EPackError("cannot write the new set beside " + FFolder.string() + ": " + Reason(e));
  }
  ::close(fd);
  if (::renameat2(AT_FDCWD, FStaging.c_str(), AT_FDCWD, FFolder.c_str(), RENAME_NOREPLACE) == 0) {
    FCommitted = true;
  } else if (errno == EEXIST) {
    // One step swaps the two folders, so at every moment Folder holds a whole set.
    if (::renameat2(AT_FDCWD, FStaging.c_str(), AT_FDCWD, FFolder.c_str(), RENAME_EXCHANGE) == 0) {
      FCommitted = true;
      std::error_code ec;
      fs::remove_all(FStaging, ec);  // now the old set
    } else if (errno == EINVAL || errno == ENOSYS) {
      // A file system without the swap: two renames, the old set put back if the second fails.
      fs::path old = MakeStaging(FFolder, ".old");
      if (::rename(FFolder.c_str(), old.c_str()) != 0) {
        int e = errno;
        ::rmdir(old.c_str());
        throw EPackError("cannot replace " + FFolder.string() + ": " + Reason(e));
      }
      if (::rename(FStaging.c_str(), FFolder.c_str()) != 0) {
        int e = errno;
        ::rename(old.c_str(), FFolder.c_str());
        throw EPackError("cannot replace " + FFolder.string() + ": " + Reason(e));
      }
      FCommitted = true;
      std::error_code ec;
      fs::remove_all(old, ec);
    } else {
      throw EPackError("cannot replace " + FFolder.string() + ": " + Reason(errno));
    }
  } else if (errno == EINVAL || errno == ENOSYS) {
    if (::rename(FStaging.c_str(), FFolder.c_str()) != 0) {
      throw EPackError("cannot make " + FFolder.string() + ": " + Reason(errno));
    }
    FCommitted = true;
  } else {
    throw EPackError("cannot make " + FFolder.string() + ": " + Reason(errno));
  }
  SyncFolder(FFolder.parent_path());
}
