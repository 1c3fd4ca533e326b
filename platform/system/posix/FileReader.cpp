#include "platform/system/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"

namespace {

[[noreturn]] void CannotOpen(const std::string& FileName, const std::string& Why) {
  throw EFOpenError(Fill(Tr("Cannot open file \"{}\". {}"), {FileName, Why}));
}

// What stops a file from being read as a picture file, judged from its metadata alone; null when nothing.
const char* Unreadable(const struct stat& St, int64_t MaxBytes) {
  if (S_ISDIR(St.st_mode)) return Tr("It is a folder.");
  // A device or a pipe could block or never end.
  if (!S_ISREG(St.st_mode)) return Tr("It is not a regular file.");
  if (St.st_size > MaxBytes) return Tr("It is too large.");
  return nullptr;
}

}  // namespace

TFileReader::TFileReader(const std::string& FileName, int64_t MaxBytes) : FFileName(FileName) {
  // Looked at before it is opened, since opening a device may already do something.
  struct stat st {};
  if (::stat(FileName.c_str(), &st) == 0)
    if (const char* why = Unreadable(st, MaxBytes)) CannotOpen(FileName, why);
  // O_NONBLOCK: should the file have become a pipe meanwhile, opening it must not wait for a writer.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) CannotOpen(FileName, std::string(std::strerror(errno)) + ".");
  const char* why = ::fstat(fd, &st) != 0 ? "Its size cannot be read." : Unreadable(st, MaxBytes);
  if (why) {
    ::close(fd);
    CannotOpen(FileName, why);
  }
  FFile = fd;
  FSize = static_cast<uint64_t>(st.st_size);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

TFileReader::~TFileReader() {
  if (FFile >= 0) ::close(static_cast<int>(FFile));
}

uint64_t TFileReader::ReadAt(uint64_t Offset, void* Buffer, uint64_t Length) const {
  auto* out = static_cast<char*>(Buffer);
  uint64_t done = 0;
  while (done < Length) {
    const ssize_t n = ::pread(static_cast<int>(FFile), out + done, Length - done, static_cast<off_t>(Offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EFOpenError(Fill(Tr("Cannot read file \"{}\". {}."), {FFileName, std::strerror(errno)}));
    }
    if (n == 0) break;
    done += static_cast<uint64_t>(n);
  }
  return done;
}
