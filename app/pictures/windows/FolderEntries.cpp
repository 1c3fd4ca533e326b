#include "app/pictures/FolderEntries.h"

#include "app/pictures/PictureFolder.h"

#include <windows.h>

namespace {

std::wstring Widen(const std::string& Text) {
  if (Text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), out.data(), n);
  return out;
}

std::string Narrow(const wchar_t* Text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, Text, -1, out.data(), n, nullptr, nullptr);
  return out;
}

std::optional<std::string> Variable(const wchar_t* Name) {
  const DWORD n = GetEnvironmentVariableW(Name, nullptr, 0);
  if (n == 0) return std::nullopt;
  std::wstring value(n, L'\0');
  const DWORD got = GetEnvironmentVariableW(Name, value.data(), n);
  value.resize(got);
  return Narrow(value.c_str());
}

}  // namespace

void ListFolder(const std::string& Folder, const std::function<void(std::string Name, bool IsFolder)>& Each) {
  WIN32_FIND_DATAW found;
  const HANDLE h = FindFirstFileExW((Widen(Folder) + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                    nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    Each(Narrow(found.cFileName), (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

bool IsOpenableFile(const std::string& Path) {
  const DWORD attributes = GetFileAttributesW(Widen(Path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> HomeFromEnvironment() { return Variable(L"USERPROFILE"); }

std::optional<std::string> DataHomeFromEnvironment() { return Variable(L"APPDATA"); }
