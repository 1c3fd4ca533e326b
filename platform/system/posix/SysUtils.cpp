// The file system's and the process's facts, as POSIX tells them.
#include "platform/system/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

bool FileExists(const std::string& FileName) {
  struct stat st {};
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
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
