// The file mapped through its wide name, as FreeType maps it itself where it can take the name.
#include "platform/graphics/FaceFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>

#include "platform/system/windows/WideText.h"

// Last: its macros would clash with the platform's own names.
#include <windows.h>

int OpenFaceFile(FT_Library Library, const std::string& File, int Index, FT_Face* Face) {
  HANDLE file = CreateFileW(Widen(File).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FT_Err_Cannot_Open_Resource;
  LARGE_INTEGER size{};
  HANDLE mapping = nullptr;
  // FreeType takes a memory face's size as a long, 32 bits here.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= INT32_MAX)
    mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  CloseHandle(file);
  if (!mapping) return FT_Err_Cannot_Open_Resource;
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);
  if (!view) return FT_Err_Cannot_Open_Resource;
  const FT_Error error =
      FT_New_Memory_Face(Library, static_cast<const FT_Byte*>(view), static_cast<FT_Long>(size.QuadPart), Index, Face);
  if (error != 0) {
    UnmapViewOfFile(view);
    return error;
  }
  // The view goes with the face.
  (*Face)->generic.data = view;
  (*Face)->generic.finalizer = [](void* Object) { UnmapViewOfFile(static_cast<FT_Face>(Object)->generic.data); };
  return 0;
}
