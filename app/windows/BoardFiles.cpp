// The kept places' files as Windows keeps them: written whole and moved over with write-through, locked
// with LockFileEx. %LOCALAPPDATA% is the user's own, so no other account's files can lie there.
#include <filesystem>
#include <random>
#include <system_error>

#include "app/BoardState.h"
#include "app/pictures/Utf8Path.h"
#include "platform/system/Translate.h"
#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

namespace fs = std::filesystem;

namespace {

bool MakeFolders(const fs::path& Folder, std::string& Error) {
  std::error_code ec;
  fs::create_directories(Folder, ec);
  if (ec) Error = ec.message();
  return !ec;
}

// A plain file: no folder, no link or other reparse point.
bool PlainFile(const std::wstring& Name) {
  const DWORD attributes = GetFileAttributesW(Name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE));
}

constexpr char kTempLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

bool WriteFileWhole(const std::string& Path, const std::string& Bytes, std::string& Error) {
  const fs::path path = Utf8Path(Path);
  if (!MakeFolders(path.parent_path(), Error)) return false;
  // Path.new-XXXXXX, as on Linux, so that leftovers are found by the same rule.
  std::random_device random;
  HANDLE file = INVALID_HANDLE_VALUE;
  std::wstring temp;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    std::string name = Path + ".new-";
    for (int i = 0; i < 6; ++i) name += kTempLetters[random() % (sizeof kTempLetters - 1)];
    temp = Widen(name);
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE) {
    Error = SystemErrorText(GetLastError());
    return false;
  }
  size_t done = 0;
  bool ok = true;
  while (ok && done < Bytes.size()) {
    DWORD wrote = 0;
    ok = WriteFile(file, Bytes.data() + done, static_cast<DWORD>(std::min<size_t>(Bytes.size() - done, 1u << 30)),
                   &wrote, nullptr) &&
         wrote > 0;
    done += wrote;
  }
  // Whole on the disk before it takes the old one's place, so a power cut leaves one or the other.
  ok = ok && FlushFileBuffers(file);
  DWORD error = ok ? 0 : GetLastError();
  CloseHandle(file);
  if (ok && !MoveFileExW(temp.c_str(), Widen(Path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    ok = false;
    error = GetLastError();
  }
  if (!ok) {
    Error = SystemErrorText(error);
    DeleteFileW(temp.c_str());
  }
  return ok;
}

std::unique_ptr<TBoardStateLock> TBoardStateLock::Take(const std::string& Path, bool& Busy, std::string& Error) {
  Busy = false;
  if (!MakeFolders(Utf8Path(Path).parent_path(), Error)) return nullptr;
  const std::wstring name = Widen(Path + ".lock");
  // A link put there must not make the board create or lock a file elsewhere.
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Error = SystemErrorText(GetLastError());
    return nullptr;
  }
  if (!PlainFile(name) || GetFileType(file) != FILE_TYPE_DISK) {
    Error = Tr("It is not a regular file.");
    CloseHandle(file);
    return nullptr;
  }
  OVERLAPPED whole{};
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
    const DWORD error = GetLastError();
    Busy = error == ERROR_LOCK_VIOLATION;
    Error = SystemErrorText(error);
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<TBoardStateLock>(new TBoardStateLock(reinterpret_cast<intptr_t>(file)));
}

TBoardStateLock::~TBoardStateLock() { CloseHandle(reinterpret_cast<HANDLE>(FHandle)); }

void RemoveWriteLeftovers(const std::string& Path) {
  const fs::path path = Utf8Path(Path);
  const std::wstring prefix = path.filename().wstring() + L".new-";
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::wstring name = it->path().filename().wstring();
    // The six characters after the prefix, nothing else.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (PlainFile(it->path().wstring())) DeleteFileW(it->path().wstring().c_str());
  }
}

std::string SetAside(const std::string& Path, std::string& Error) {
  if (!PlainFile(Widen(Path))) {
    Error = Tr("It is not a regular file.");
    return {};
  }
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = AsideName(Path, n);
    // Without MOVEFILE_REPLACE_EXISTING a move never replaces what is there.
    if (MoveFileExW(Widen(Path).c_str(), Widen(aside).c_str(), MOVEFILE_WRITE_THROUGH)) return aside;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      Error = SystemErrorText(error);
      return {};
    }
  }
  Error = SystemErrorText(ERROR_ALREADY_EXISTS);
  return {};
}
