// Where the faces of a family lie: the system's font service asked (fontconfig on Linux, the fonts
// folders on Windows). The font cache opens what it offers with FreeType.
#pragma once

#include <functional>
#include <memory>
#include <string>

// A face file, and how to make the style asked for where the family lacks it.
struct TFaceCandidate {
  std::string File;
  int Index = 0;  // the face within a collection
  bool Embolden = false;
  // A transform to apply (an oblique made from an upright face): x' = Xx x + Xy y, y' = Yx x + Yy y.
  bool Transform = false;
  double Xx = 1, Xy = 0, Yx = 0, Yy = 1;
};

class TFaceMatcher {
 public:
  TFaceMatcher();
  ~TFaceMatcher();
  TFaceMatcher(const TFaceMatcher&) = delete;
  TFaceMatcher& operator=(const TFaceMatcher&) = delete;
  // Offers the family's faces in the style, best first (an unknown family: the system's sans faces),
  // until Take accepts one. With Code set, only faces that claim that character are offered, colour
  // and bitmap faces left out. False when none was taken.
  bool Match(const std::string& Family, bool Bold, bool Italic, char32_t Code,
             const std::function<bool(const TFaceCandidate&)>& Take);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
