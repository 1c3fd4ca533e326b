#include "platform/system/SysUtils.h"

#include "platform/system/FileReader.h"

#include <sys/stat.h>
#include <unistd.h>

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
  const TFileReader file(FileName, MaxBytes);
  std::string data(file.Size(), '\0');
  data.resize(file.ReadAt(0, data.data(), data.size()));
  return data;
}
