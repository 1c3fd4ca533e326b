#include "app/Console.h"

#include <cstdio>

#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>
#include <shellapi.h>

namespace {

// A standard handle the parent gave (a file or a pipe) is kept; only a missing one goes to the console.
void ToConsole(DWORD Which, FILE* Stream) {
  const HANDLE given = GetStdHandle(Which);
  if (given != nullptr && given != INVALID_HANDLE_VALUE && GetFileType(given) != FILE_TYPE_UNKNOWN) return;
  std::FILE* reopened = std::freopen("CONOUT$", "w", Stream);
  static_cast<void>(reopened);
}

}  // namespace

void UseStartingConsole() {
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  SetConsoleOutputCP(CP_UTF8);
  ToConsole(STD_OUTPUT_HANDLE, stdout);
  ToConsole(STD_ERROR_HANDLE, stderr);
}

std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args) return out;
  for (int i = 1; i < count; ++i) out.push_back(Narrow(args[i]));
  LocalFree(args);
  return out;
}
