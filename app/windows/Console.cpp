#include "app/Console.h"

#include <cstdio>

// Last: its macros would clash with the platform's own names.
#include <windows.h>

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
