// The file system's and the process's facts, as Windows tells them.
#include "platform/system/SysUtils.h"

#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>
#undef GetModuleFileName  // the platform's own, not the ANSI function

bool FileExists(const std::string& FileName) {
  if (FileName.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Widen(FileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string GetModuleFileName() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::string();
    if (n < buf.size()) return Narrow(buf.substr(0, n));
    buf.resize(buf.size() * 2);
  }
}
