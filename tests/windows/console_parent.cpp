// Starts a program from its own console and waits for it, as a command prompt does for a program it
// runs: the console's Ctrl+C reaches both, and this one outlives it to print the program's exit code.
// (Wine's own command prompt ends its children itself at a Ctrl+C, which Windows' does not.)
// Usage: console-parent PROGRAM [ARGUMENTS...]
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

BOOL WINAPI KeepGoing(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fputs("usage: console-parent PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  SetConsoleCtrlHandler(KeepGoing, TRUE);
  // The program's command line is ours after our own name.
  wchar_t* rest = std::wcsstr(GetCommandLineW(), argv[1]);
  if (rest > GetCommandLineW() && rest[-1] == L'"') --rest;
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, rest, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process)) {
    std::printf("cannot start the program: error %lu\n", GetLastError());
    return 1;
  }
  std::printf("started\n");
  std::fflush(stdout);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("exit code %lu\n", code);
  std::fflush(stdout);
  return 0;
}
