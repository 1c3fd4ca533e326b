#include "platform/graphics/FaceFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

// The name's bytes are the file's: FreeType maps the file itself.
int OpenFaceFile(FT_Library Library, const std::string& File, int Index, FT_Face* Face) {
  return FT_New_Face(Library, File.c_str(), Index, Face);
}
