// Opening a face's file by its UTF-8 name: FreeType's own opening takes the name in the system's narrow
// encoding, which on Windows is not UTF-8.
#pragma once

#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// FreeType's error code: 0 with *Face set when the file holds face Index.
int OpenFaceFile(FT_LibraryRec_* Library, const std::string& File, int Index, FT_FaceRec_** Face);
