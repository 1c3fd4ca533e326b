#include "platform/system/FileReader.h"

#include "platform/system/SysUtils.h"
#include "platform/system/Translate.h"
#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

namespace {

[[noreturn]] void CannotOpen(const std::string& FileName, const std::string& Why) {
  throw EFOpenError(Fill(Tr("Cannot open file \"{}\". {}"), {FileName, Why}));
}

}  // namespace

TFileReader::TFileReader(const std::string& FileName, int64_t MaxBytes) : FFileName(FileName) {
  const std::wstring name = Widen(FileName);
  // Looked at before it is opened, since opening a device or a pipe may already do something.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    CannotOpen(FileName, Tr("It is a folder."));
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) CannotOpen(FileName, SystemErrorText(GetLastError()) + ".");
  const char* why = nullptr;
  LARGE_INTEGER size{};
  if (GetFileType(file) != FILE_TYPE_DISK)
    why = Tr("It is not a regular file.");
  else if (!GetFileSizeEx(file, &size))
    why = Tr("Its size cannot be read.");
  else if (size.QuadPart > MaxBytes)
    why = Tr("It is too large.");
  if (why) {
    CloseHandle(file);
    CannotOpen(FileName, why);
  }
  FFile = reinterpret_cast<intptr_t>(file);
  FSize = static_cast<uint64_t>(size.QuadPart);
}

TFileReader::~TFileReader() {
  if (FFile != -1) CloseHandle(reinterpret_cast<HANDLE>(FFile));
}

uint64_t TFileReader::ReadAt(uint64_t Offset, void* Buffer, uint64_t Length) const {
  auto* out = static_cast<char*>(Buffer);
  uint64_t done = 0;
  while (done < Length) {
    OVERLAPPED at{};
    const uint64_t from = Offset + done;
    at.Offset = static_cast<DWORD>(from);
    at.OffsetHigh = static_cast<DWORD>(from >> 32);
    const DWORD want = static_cast<DWORD>(std::min<uint64_t>(Length - done, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(FFile), out + done, want, &got, &at)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      throw EFOpenError(Fill(Tr("Cannot read file \"{}\". {}."), {FFileName, SystemErrorText(error)}));
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}
