#include "platform/graphics/Font.h"

#include <cmath>

void TFont::Changed() {
  if (OnChange) OnChange();
}

void TFont::Assign(const TFont& Source) {
  if (&Source == this) return;
  FName = Source.FName;
  FHeight = Source.FHeight;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  FCharset = Source.FCharset;
  FPixelsPerInch = Source.FPixelsPerInch;
  Changed();
}

void TFont::SetName(const std::string& v) {
  FName = v;
  Changed();
}

void TFont::SetHeight(int v) {
  FHeight = v;
  Changed();
}

int TFont::Size() const {
  return -static_cast<int>(std::lround(static_cast<double>(FHeight) * 72.0 / FPixelsPerInch));
}

void TFont::SetSize(int v) { SetHeight(-static_cast<int>(std::lround(static_cast<double>(v) * FPixelsPerInch / 72.0))); }

void TFont::SetColor(TColor v) {
  FColor = v;
  Changed();
}

void TFont::SetStyle(TFontStyles v) {
  FStyle = v;
  Changed();
}

void TFont::SetCharset(TFontCharset v) {
  FCharset = v;
  Changed();
}
