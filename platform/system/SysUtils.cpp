#include "platform/system/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

bool FileExists(const std::string& FileName) {
  struct stat st {};
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

std::string ExtractFilePath(const std::string& FileName) {
  const auto pos = FileName.find_last_of(PathDelim);
  return pos == std::string::npos ? std::string() : FileName.substr(0, pos + 1);
}

std::string GetModuleFileName() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
    buf.resize(buf.size() * 2);
  }
}

std::string ReadFileBytes(const std::string& FileName, int64_t MaxBytes) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw EFOpenError("Cannot open file \"" + FileName + "\". It is a folder.");
    // A device or a pipe could block or never end.
    if (!S_ISREG(st.st_mode)) throw EFOpenError("Cannot open file \"" + FileName + "\". It is not a regular file.");
  }
  std::ifstream in(FileName, std::ios::binary);
  if (!in) {
    const int err = errno;
    throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(err) + ".");
  }
  std::string data;
  char chunk[65536];
  while (in) {
    in.read(chunk, sizeof chunk);
    data.append(chunk, static_cast<size_t>(in.gcount()));
    if (static_cast<int64_t>(data.size()) > MaxBytes)
      throw EFOpenError("Cannot read file \"" + FileName + "\". It is too large.");
  }
  if (in.bad()) throw EFOpenError("Cannot read file \"" + FileName + "\".");
  return data;
}
