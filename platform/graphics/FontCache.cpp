#include "platform/graphics/FontCache.h"

#include "platform/graphics/FaceFile.h"
#include "platform/graphics/FaceMatcher.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Past this a single glyph bitmap runs to megabytes; nobody reads text that size on a picture board.
constexpr int kMaxEm = 1024;

// 26.6 fixed point to whole pixels, halves away from zero.
int Round26(FT_Pos v) { return static_cast<int>(v >= 0 ? (v + 32) / 64 : -((-v + 32) / 64)); }

// Font units to whole pixels at a size's scale.
int UnitsToPixels(FT_Long units, FT_Fixed scale) { return Round26(FT_MulFix(units, scale)); }

// What the font service asks for when a family lacks the requested weight or slant.
struct TSynthesis {
  bool Embolden = false;
  bool Transform = false;
  FT_Matrix Matrix{0x10000, 0, 0, 0x10000};
};

struct TFaceFile {
  FT_Face Face = nullptr;
};

struct TFaceChoice {
  TFaceFile* File = nullptr;
  TSynthesis Synthesis;
};

}  // namespace

// A family in one style: the face the font service matched, and per character the face standing in for it.
struct TResolvedFont {
  std::string Family;
  bool Bold = false;
  bool Italic = false;
  TFaceChoice Primary;
  std::unordered_map<char32_t, TFaceChoice> Fallbacks;
};

// A face at one pixel size. Faces are shared between sizes, so each size carries its own FT_Size.
struct TFaceSize {
  TFaceFile* File = nullptr;
  FT_Size Size = nullptr;
  bool Usable = false;
};

namespace {

class TFontCache {
 public:
  static TFontCache& Instance() {
    static TFontCache cache;
    return cache;
  }

  TFontCache() {
    if (FT_Init_FreeType(&FLibrary) != 0) FLibrary = nullptr;
  }
  ~TFontCache() {
    FSized.clear();
    // Frees every face and size with it.
    if (FLibrary) FT_Done_FreeType(FLibrary);
  }
  TFontCache(const TFontCache&) = delete;
  TFontCache& operator=(const TFontCache&) = delete;

  TSizedFont& Lookup(const TFont& Font) {
    const bool bold = Font.Style().Contains(fsBold);
    const bool italic = Font.Style().Contains(fsItalic);
    const int height = Font.Height();
    const int ppi = height == 0 ? Font.PixelsPerInch() : 0;
    auto matches = [&](const TKey& k) {
      return k.Height == height && k.Ppi == ppi && k.Bold == bold && k.Italic == italic && k.Name == Font.Name();
    };
    if (FLast < FKeys.size() && matches(FKeys[FLast])) return *FKeys[FLast].Font;
    for (size_t i = 0; i < FKeys.size(); ++i) {
      if (matches(FKeys[i])) {
        FLast = i;
        return *FKeys[i].Font;
      }
    }
    TResolvedFont& resolved = Resolve(Font.Name(), bold, italic);
    const int em = EmFor(resolved, height, ppi);
    std::unique_ptr<TSizedFont>& sized = FSized[{&resolved, em}];
    if (!sized) sized = std::make_unique<TSizedFont>(&resolved, FaceSize(resolved.Primary.File, em), em);
    FKeys.push_back({Font.Name(), height, ppi, bold, italic, sized.get()});
    FLast = FKeys.size() - 1;
    return *sized;
  }

  // The face that draws Code where the family's own face has no glyph for it, or none.
  const TFaceChoice& Fallback(TResolvedFont& Font, char32_t Code) {
    auto found = Font.Fallbacks.find(Code);
    if (found != Font.Fallbacks.end()) return found->second;
    TFaceChoice choice;
    if (FLibrary) {
      choice = Choose(Font.Family, Font.Bold, Font.Italic, Code);
      if (choice.File == Font.Primary.File) choice = {};
    }
    return Font.Fallbacks.emplace(Code, choice).first->second;
  }

  TFaceSize* FaceSize(TFaceFile* File, int Em) {
    if (!File) return nullptr;
    std::unique_ptr<TFaceSize>& entry = FSizes[{File, Em}];
    if (entry) return entry.get();
    entry = std::make_unique<TFaceSize>();
    entry->File = File;
    FT_Face face = File->Face;
    if (FT_New_Size(face, &entry->Size) != 0) return entry.get();
    FT_Activate_Size(entry->Size);
    if (FT_IS_SCALABLE(face)) {
      entry->Usable = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Em)) == 0;
    } else if (face->num_fixed_sizes > 0) {
      // A bitmap face comes in fixed strikes only: take the nearest.
      int best = 0;
      for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (std::abs(Round26(face->available_sizes[i].y_ppem) - Em) <
            std::abs(Round26(face->available_sizes[best].y_ppem) - Em))
          best = i;
      }
      entry->Usable = FT_Select_Size(face, best) == 0;
    }
    return entry.get();
  }

 private:
  struct TKey {
    std::string Name;
    int Height;
    int Ppi;
    bool Bold;
    bool Italic;
    TSizedFont* Font;
  };

  TResolvedFont& Resolve(const std::string& Family, bool Bold, bool Italic) {
    for (const auto& r : FResolved)
      if (r->Bold == Bold && r->Italic == Italic && r->Family == Family) return *r;
    auto resolved = std::make_unique<TResolvedFont>();
    resolved->Family = Family;
    resolved->Bold = Bold;
    resolved->Italic = Italic;
    if (FLibrary) resolved->Primary = Choose(Family, Bold, Italic, 0);
    FResolved.push_back(std::move(resolved));
    return *FResolved.back();
  }

  // The best face of the family in the style that opens and, when Code is set, has that character.
  TFaceChoice Choose(const std::string& Family, bool Bold, bool Italic, char32_t Code) {
    TFaceChoice choice;
    FMatcher.Match(Family, Bold, Italic, Code, [&](const TFaceCandidate& Candidate) {
      TFaceFile* opened = Open(Candidate.File, Candidate.Index);
      if (!opened || (Code != 0 && FT_Get_Char_Index(opened->Face, Code) == 0)) return false;
      choice.File = opened;
      choice.Synthesis.Embolden = Candidate.Embolden;
      if (Candidate.Transform) {
        choice.Synthesis.Transform = true;
        choice.Synthesis.Matrix = {std::lround(Candidate.Xx * 65536.0), std::lround(Candidate.Xy * 65536.0),
                                   std::lround(Candidate.Yx * 65536.0), std::lround(Candidate.Yy * 65536.0)};
      }
      return true;
    });
    return choice;
  }

  TFaceFile* Open(const std::string& File, int Index) {
    std::unique_ptr<TFaceFile>& entry = FFiles[{File, Index}];
    if (!entry) {
      entry = std::make_unique<TFaceFile>();
      if (OpenFaceFile(FLibrary, File, Index, &entry->Face) != 0) entry->Face = nullptr;
    }
    return entry->Face ? entry.get() : nullptr;
  }

  static int EmFor(const TResolvedFont& Font, int Height, int Ppi) {
    int64_t em;
    if (Height < 0) {
      em = -static_cast<int64_t>(Height);
    } else if (Height == 0) {
      em = std::lround(8.0 * (Ppi > 0 ? Ppi : 96) / 72.0);
    } else {
      em = Height;
      // A cell height covers ascender and descender; the em is the part of it the face's design gives the em.
      const FT_Face face = Font.Primary.File ? Font.Primary.File->Face : nullptr;
      if (face && FT_IS_SCALABLE(face) && face->ascender - face->descender > 0)
        em = std::llround(static_cast<double>(Height) * face->units_per_EM / (face->ascender - face->descender));
    }
    return static_cast<int>(std::clamp<int64_t>(em, 1, kMaxEm));
  }

  FT_Library FLibrary = nullptr;
  TFaceMatcher FMatcher;
  std::map<std::pair<std::string, int>, std::unique_ptr<TFaceFile>> FFiles;
  std::map<std::pair<TFaceFile*, int>, std::unique_ptr<TFaceSize>> FSizes;
  std::vector<std::unique_ptr<TResolvedFont>> FResolved;
  std::map<std::pair<TResolvedFont*, int>, std::unique_ptr<TSizedFont>> FSized;
  std::vector<TKey> FKeys;
  size_t FLast = 0;
};

// Renders one glyph of a sized face into coverage bytes; false when the face cannot produce it.
bool LoadGlyph(const TFaceSize& Size, FT_UInt Index, const TSynthesis& Synthesis, TGlyph& Out) {
  if (!Size.Usable) return false;
  FT_Face face = Size.File->Face;
  FT_Activate_Size(Size.Size);
  if (FT_Load_Glyph(face, Index, FT_LOAD_DEFAULT) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (Synthesis.Transform && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix m = Synthesis.Matrix;
    FT_Outline_Transform(&slot->outline, &m);
  }
  if (Synthesis.Embolden) FT_GlyphSlot_Embolden(slot);
  Out.Advance = std::max(0, Round26(slot->advance.x));
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return true;

  const FT_Bitmap& bm = slot->bitmap;
  const int width = static_cast<int>(bm.width);
  const int rows = static_cast<int>(bm.rows);
  if (width <= 0 || rows <= 0 || !bm.buffer) return true;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return true;
  Out.Left = slot->bitmap_left;
  Out.Top = slot->bitmap_top;
  Out.Width = width;
  Out.Rows = rows;
  Out.Coverage.assign(static_cast<size_t>(width) * rows, 0);
  const int pitch = std::abs(bm.pitch);
  const int levels = bm.pixel_mode == FT_PIXEL_MODE_GRAY ? std::max<int>(2, bm.num_grays) : 2;
  for (int r = 0; r < rows; ++r) {
    // The pitch steps one row down; a negative pitch means the buffer starts at the bottom row.
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(bm.pitch >= 0 ? r : rows - 1 - r) * pitch;
    uint8_t* dst = Out.Coverage.data() + static_cast<size_t>(r) * width;
    for (int x = 0; x < width; ++x) {
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else {
        const int v = std::min<int>(src[x], levels - 1);
        dst[x] = static_cast<uint8_t>(levels == 256 ? v : v * 255 / (levels - 1));
      }
    }
  }
  return true;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

TSizedFont::TSizedFont(TResolvedFont* Resolved, TFaceSize* Primary, int EmPixels)
    : Em(EmPixels), FResolved(Resolved), FPrimary(Primary) {
  // Without any usable face, keep layouts sane: an em-high line, nothing drawn.
  LineHeight = Em;
  Ascent = (Em * 4 + 2) / 5;
  if (FPrimary && FPrimary->Usable) {
    const FT_Face face = FPrimary->File->Face;
    const FT_Size_Metrics& m = FPrimary->Size->metrics;
    if (m.ascender - m.descender > 0) {
      LineHeight = Round26(m.ascender - m.descender);
      Ascent = std::clamp(Round26(m.ascender), 0, LineHeight);
    }
    if (FT_IS_SCALABLE(face)) {
      if (face->underline_thickness > 0) {
        UnderlineThickness = std::max(1, UnitsToPixels(face->underline_thickness, m.y_scale));
        UnderlineTop = UnitsToPixels(-face->underline_position, m.y_scale) - UnderlineThickness / 2;
      }
      const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0 && os2->yStrikeoutPosition > 0) {
        StrikeThickness = std::max(1, UnitsToPixels(os2->yStrikeoutSize, m.y_scale));
        StrikeTop = -UnitsToPixels(os2->yStrikeoutPosition, m.y_scale);
      } else {
        StrikeThickness = UnderlineThickness;
        StrikeTop = -std::max(1, (Ascent + 2) / 3);
      }
    }
  }
  Descent = LineHeight - Ascent;
  // Keep both lines inside the line box, whatever the face claims.
  UnderlineThickness = std::min(UnderlineThickness, std::max(1, Descent));
  UnderlineTop = std::clamp(UnderlineTop, 0, std::max(0, Descent - UnderlineThickness));
  StrikeThickness = std::min(StrikeThickness, std::max(1, Ascent));
  StrikeTop = std::clamp(StrikeTop, -Ascent, -StrikeThickness);
}

const TGlyph& TSizedFont::Glyph(char32_t Code) {
  if (Code < FAscii.size() && FAscii[Code]) return *FAscii[Code];
  auto found = FGlyphs.find(Code);
  if (found == FGlyphs.end()) found = FGlyphs.emplace(Code, Build(Code)).first;
  if (Code < FAscii.size()) FAscii[Code] = &found->second;
  return found->second;
}

TGlyph TSizedFont::Build(char32_t Code) {
  TGlyph glyph;
  if (!FPrimary || !FPrimary->Usable) {
    if (!IsControl(Code)) glyph.Advance = std::max(1, Em / 2);
    return glyph;
  }
  TFontCache& cache = TFontCache::Instance();
  const TFaceSize* size = FPrimary;
  TSynthesis synthesis = FResolved->Primary.Synthesis;
  FT_UInt index = FT_Get_Char_Index(FPrimary->File->Face, Code);
  // Control characters have no glyph anywhere; asking the font service about them would only cost time.
  if (index == 0 && !IsControl(Code)) {
    const TFaceChoice& other = cache.Fallback(*FResolved, Code);
    const TFaceSize* otherSize = cache.FaceSize(other.File, Em);
    if (otherSize && otherSize->Usable) {
      size = otherSize;
      synthesis = other.Synthesis;
      index = FT_Get_Char_Index(other.File->Face, Code);
    }
  }
  // Index 0 is the face's .notdef box, drawn where no installed face has the character.
  if (!LoadGlyph(*size, index, synthesis, glyph) && index != 0) {
    glyph = {};
    LoadGlyph(*FPrimary, 0, FResolved->Primary.Synthesis, glyph);
  }
  return glyph;
}

TSizedFont& SizedFontFor(const TFont& Font) { return TFontCache::Instance().Lookup(Font); }
