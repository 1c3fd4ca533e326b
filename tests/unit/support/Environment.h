// The process's environment and its temporary folders, the same way on every system the tests run on.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace testenv {

// Null unsets.
inline void SetEnv(const char* Name, const char* Value) {
#ifdef _WIN32
  // An empty value removes the variable from the C runtime's copy and from the process's own.
  _putenv_s(Name, Value ? Value : "");
#else
  if (Value)
    setenv(Name, Value, 1);
  else
    unsetenv(Name);
#endif
}

// The variable for one scope, put back afterwards.
class TScopedEnv {
 public:
  TScopedEnv(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name)) FOld = old;
    SetEnv(Name, Value);
  }
  ~TScopedEnv() { SetEnv(FName, FOld ? FOld->c_str() : nullptr); }
  TScopedEnv(const TScopedEnv&) = delete;
  TScopedEnv& operator=(const TScopedEnv&) = delete;

 private:
  const char* FName;
  std::optional<std::string> FOld;
};

// A path written the posix way as this system writes it: "/data/x" is "C:\\data\\x" on Windows.
inline std::string Native(std::string Path) {
#ifdef _WIN32
  if (!Path.empty() && Path.front() == '/') Path.insert(0, "C:");
  for (char& c : Path)
    if (c == '/') c = '\\';
#endif
  return Path;
}

// A new empty folder under the system's temporary one, named for this process and Stem.
inline std::filesystem::path NewTempFolder(const std::string& Stem) {
  static std::atomic<int> next{0};
#ifdef _WIN32
  const int pid = _getpid();
#else
  const int pid = static_cast<int>(getpid());
#endif
  std::filesystem::path dir;
  do {
    dir = std::filesystem::temp_directory_path() / (Stem + "-" + std::to_string(pid) + "-" + std::to_string(next++));
  } while (!std::filesystem::create_directory(dir));
  return dir;
}

}  // namespace testenv
