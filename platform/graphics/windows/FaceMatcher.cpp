// Faces as Windows lists them: the fonts installed for the machine and for the user (the registry's Fonts
// keys), and the faces the program carries in fonts\ beside it, which stand in where a family is missing.
#include "platform/graphics/FaceMatcher.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/system/SysUtils.h"
#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>
#undef GetModuleFileName  // the platform's own, not the ANSI function

namespace {

struct TInstalledFace {
  std::wstring Family;  // lower case
  bool Bold = false;
  bool Italic = false;
  std::string File;
  int Index = 0;
};

std::wstring Lower(std::wstring Text) {
  for (wchar_t& c : Text) c = static_cast<wchar_t>(std::towlower(c));
  return Text;
}

bool EndsWith(const std::wstring& Text, const std::wstring& Tail) {
  return Text.size() >= Tail.size() && Text.compare(Text.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// "Arial Bold Italic (TrueType)" and "Cambria & Cambria Math (TrueType)": the faces a value names, in
// the order of the collection.
void AddFaces(std::vector<TInstalledFace>& Out, std::wstring Name, const std::string& File) {
  if (const size_t paren = Name.rfind(L" ("); paren != std::wstring::npos) Name.erase(paren);
  int index = 0;
  size_t start = 0;
  for (;;) {
    const size_t amp = Name.find(L" & ", start);
    std::wstring face = Lower(Name.substr(start, amp == std::wstring::npos ? std::wstring::npos : amp - start));
    TInstalledFace f;
    f.File = File;
    f.Index = index++;
    for (const auto& [tail, bold, italic] : {std::tuple{L" bold italic", true, true}, std::tuple{L" bold oblique", true, true},
                                            std::tuple{L" bold", true, false}, std::tuple{L" italic", false, true},
                                            std::tuple{L" oblique", false, true}, std::tuple{L" regular", false, false}}) {
      if (EndsWith(face, tail)) {
        face.erase(face.size() - wcslen(tail));
        f.Bold = bold;
        f.Italic = italic;
        break;
      }
    }
    f.Family = face;
    Out.push_back(f);
    if (amp == std::wstring::npos) break;
    start = amp + 3;
  }
}

void ReadFontsKey(std::vector<TInstalledFace>& Out, HKEY Root, const std::wstring& FontsFolder) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(Root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    wchar_t data[1024];
    DWORD nameLength = 512, dataBytes = sizeof data, type = 0;
    const LONG r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
    std::wstring file(data, dataBytes / sizeof(wchar_t));
    while (!file.empty() && file.back() == L'\0') file.pop_back();
    // The machine's fonts are named by file alone; a user's by the whole path.
    if (file.find(L'\\') == std::wstring::npos) file = FontsFolder + L"\\" + file;
    const std::wstring lower = Lower(file);
    if (!EndsWith(lower, L".ttf") && !EndsWith(lower, L".ttc") && !EndsWith(lower, L".otf")) continue;
    AddFaces(Out, std::wstring(name, nameLength), Narrow(file));
  }
  RegCloseKey(key);
}

}  // namespace

struct TFaceMatcher::TImpl {
  std::vector<TInstalledFace> Faces;
  TImpl() {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring fontsFolder = std::wstring(windows, n) + L"\\Fonts";
    // Ours first: a family the program carries is drawn the same on every machine.
    WIN32_FIND_DATAW found;
    const std::wstring own = Widen(ExtractFilePath(GetModuleFileName())) + L"fonts";
    if (HANDLE h = FindFirstFileW((own + L"\\*.ttf").c_str(), &found); h != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = found.cFileName;
        name.erase(name.size() - 4);
        // "DejaVuSans-Bold.ttf": the family and style from the file's name.
        std::wstring family = name, style;
        if (const size_t dash = name.rfind(L'-'); dash != std::wstring::npos) {
          family = name.substr(0, dash);
          style = Lower(name.substr(dash + 1));
        }
        std::wstring spaced;
        for (size_t i = 0; i < family.size(); ++i) {
          if (i > 0 && std::iswupper(family[i]) && std::iswlower(family[i - 1])) spaced += L' ';
          spaced += family[i];
        }
        TInstalledFace f;
        f.Family = Lower(spaced);
        f.Bold = style.find(L"bold") != std::wstring::npos;
        f.Italic = style.find(L"oblique") != std::wstring::npos || style.find(L"italic") != std::wstring::npos;
        f.File = Narrow(own + L"\\" + found.cFileName);
        Faces.push_back(f);
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    ReadFontsKey(Faces, HKEY_CURRENT_USER, fontsFolder);
    ReadFontsKey(Faces, HKEY_LOCAL_MACHINE, fontsFolder);
  }
};

TFaceMatcher::TFaceMatcher() : F(std::make_unique<TImpl>()) {}
TFaceMatcher::~TFaceMatcher() = default;

bool TFaceMatcher::Match(const std::string& Family, bool Bold, bool Italic, char32_t /*Code: Take checks it*/,
                         const std::function<bool(const TFaceCandidate&)>& Take) {
  // The family asked for, then the sans faces every Windows has, then ours, then any face at all.
  std::vector<std::wstring> families;
  if (!Family.empty()) families.push_back(Lower(Widen(Family)));
  for (const wchar_t* f : {L"segoe ui", L"arial", L"dejavu sans", L"tahoma"}) families.push_back(f);
  families.push_back(L"");
  std::vector<const TInstalledFace*> tried;
  for (const std::wstring& family : families) {
    // The exact style first; else the nearest, with what is missing made (bold by emboldening, italic
    // by slanting).
    std::vector<const TInstalledFace*> ofFamily;
    for (const TInstalledFace& f : F->Faces)
      if ((family.empty() || f.Family == family) && std::find(tried.begin(), tried.end(), &f) == tried.end())
        ofFamily.push_back(&f);
    std::stable_sort(ofFamily.begin(), ofFamily.end(), [&](const TInstalledFace* a, const TInstalledFace* b) {
      const int da = (a->Bold != Bold) * 2 + (a->Italic != Italic), db = (b->Bold != Bold) * 2 + (b->Italic != Italic);
      return da < db;
    });
    for (const TInstalledFace* f : ofFamily) {
      tried.push_back(f);
      // A face bolder or more slanted than asked for is no stand-in.
      if ((f->Bold && !Bold) || (f->Italic && !Italic)) continue;
      TFaceCandidate candidate;
      candidate.File = f->File;
      candidate.Index = f->Index;
      candidate.Embolden = Bold && !f->Bold;
      if (Italic && !f->Italic) {
        candidate.Transform = true;
        candidate.Xy = 0.2;
      }
      if (Take(candidate)) return true;
    }
  }
  return false;
}
