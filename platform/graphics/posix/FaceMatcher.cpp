// Faces as fontconfig matches them.
#include "platform/graphics/FaceMatcher.h"

#include <fontconfig/fontconfig.h>

namespace {

FcPattern* MakePattern(const std::string& Family, bool Bold, bool Italic) {
  FcPattern* p = FcPatternCreate();
  if (!Family.empty()) FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(Family.c_str()));
  // An unknown family should land on the system's sans face, not on whatever sorts first.
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(p, FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  return p;
}

}  // namespace

struct TFaceMatcher::TImpl {
  // A configuration of our own, so that nothing else in the process shares or tears down our state.
  FcConfig* Config = FcInitLoadConfigAndFonts();
  ~TImpl() {
    if (Config) FcConfigDestroy(Config);
  }
};

TFaceMatcher::TFaceMatcher() : F(std::make_unique<TImpl>()) {}
TFaceMatcher::~TFaceMatcher() = default;

bool TFaceMatcher::Match(const std::string& Family, bool Bold, bool Italic, char32_t Code,
                         const std::function<bool(const TFaceCandidate&)>& Take) {
  if (!F->Config) return false;
  FcPattern* pattern = MakePattern(Family, Bold, Italic);
  if (Code != 0) {
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, static_cast<FcChar32>(Code));
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
  }
  FcConfigSubstitute(F->Config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(F->Config, pattern, FcFalse, nullptr, &result);
  bool taken = false;
  for (int i = 0; fonts && i < fonts->nfont && !taken; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcBool flag = FcFalse;
    // Colour faces come as large bitmaps that grey coverage cannot show.
    if (FcPatternGetBool(font, FC_COLOR, 0, &flag) == FcResultMatch && flag) continue;
    if (Code != 0) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetHasChar(has, static_cast<FcChar32>(Code)))
        continue;
      if (FcPatternGetBool(font, FC_SCALABLE, 0, &flag) == FcResultMatch && !flag) continue;
    }
    FcPattern* prepared = FcFontRenderPrepare(F->Config, pattern, font);
    if (!prepared) continue;
    FcChar8* file = nullptr;
    TFaceCandidate candidate;
    if (FcPatternGetString(prepared, FC_FILE, 0, &file) == FcResultMatch) {
      candidate.File = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(prepared, FC_INDEX, 0, &candidate.Index);
      FcBool embolden = FcFalse;
      if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) candidate.Embolden = embolden;
      FcMatrix* m = nullptr;
      if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &m) == FcResultMatch && m &&
          (m->xx != 1 || m->xy != 0 || m->yx != 0 || m->yy != 1)) {
        candidate.Transform = true;
        candidate.Xx = m->xx;
        candidate.Xy = m->xy;
        candidate.Yx = m->yx;
        candidate.Yy = m->yy;
      }
      taken = Take(candidate);
    }
    FcPatternDestroy(prepared);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcPatternDestroy(pattern);
  return taken;
}
