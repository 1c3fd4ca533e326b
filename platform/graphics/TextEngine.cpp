#include "platform/graphics/TextEngine.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/FontCache.h"
#include "platform/system/Utf8.h"

namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Source over destination with coverage a, two channels per multiply; exact for a == 255.
inline uint32_t Blend(uint32_t dst, uint32_t srcRB, uint32_t srcG, uint32_t a) {
  const uint32_t inv = 255 - a;
  uint32_t rb = srcRB * a + (dst & 0xFF00FF) * inv + 0x800080;
  rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
  uint32_t g = srcG * a + (dst & 0xFF00) * inv + 0x8000;
  g = ((g + ((g >> 8) & 0xFF00)) >> 8) & 0xFF00;
  return rb | g;
}

// Blends a glyph whose bitmap's top-left lands at (gx, gy) into the part of it inside c.
void BlendGlyph(const TSurface& dest, const TRect& c, int64_t gx, int64_t gy, const TGlyph& g, uint32_t pixel) {
  const int64_t l = std::max<int64_t>(gx, c.Left), r = std::min<int64_t>(gx + g.Width, c.Right);
  const int64_t t = std::max<int64_t>(gy, c.Top), b = std::min<int64_t>(gy + g.Rows, c.Bottom);
  if (l >= r || t >= b) return;
  const uint32_t srcRB = pixel & 0xFF00FF, srcG = pixel & 0xFF00;
  const int64_t w = r - l;
  for (int64_t y = t; y < b; ++y) {
    const uint8_t* cov = g.Coverage.data() + (y - gy) * g.Width + (l - gx);
    uint32_t* row = dest.Row(static_cast<int32_t>(y)) + l;
    for (int64_t x = 0; x < w; ++x) {
      const uint32_t a = cov[x];
      if (a == 255)
        row[x] = pixel;
      else if (a != 0)
        row[x] = Blend(row[x], srcRB, srcG, a);
    }
  }
}

void FillLine(const TSurface& dest, const std::vector<TRect>& clip, int64_t x0, int64_t x1, int64_t y, int rows,
              uint32_t pixel) {
  const TRect line{Clamp32(x0), Clamp32(y), Clamp32(x1), Clamp32(y + rows)};
  for (const TRect& c : clip) {
    const TRect f = line.Intersect(c);
    for (int32_t yy = f.Top; yy < f.Bottom; ++yy) std::fill_n(dest.Row(yy) + f.Left, f.Width(), pixel);
  }
}

}  // namespace

TTextExtent MeasureText(const TFont& Font, std::string_view Utf8) {
  TSizedFont& font = SizedFontFor(Font);
  int64_t width = 0;
  for (size_t i = 0; i < Utf8.size();) width += font.Glyph(NextCodePoint(Utf8, i)).Advance;
  return {Clamp32(width), font.LineHeight};
}

void RenderText(const TSurface& Dest, const TRegion& Clip, int X, int Y, const TFont& Font, std::string_view Utf8,
                TColor Color, int UnderlineIndex) {
  if (!Dest.Bits || Dest.Width <= 0 || Dest.Height <= 0 || Utf8.empty()) return;
  // Reused between calls: painting runs on the GUI thread alone.
  static std::vector<TRect> clip;
  clip.clear();
  TRect bounds;
  for (const TRect& c : Clip.Rects()) {
    const TRect r = c.Intersect(Dest.BoundsRect());
    if (r.IsEmpty()) continue;
    clip.push_back(r);
    bounds = bounds.Union(r);
  }
  if (clip.empty()) return;

  TSizedFont& font = SizedFontFor(Font);
  const int64_t baseline = static_cast<int64_t>(Y) + font.Ascent;
  // Glyphs may reach past the line box (accents, italic overhang), but not by more than this.
  const int64_t slack = 2 * static_cast<int64_t>(font.Em) + font.LineHeight;
  if (baseline + slack <= bounds.Top || baseline - slack >= bounds.Bottom) return;

  const uint32_t pixel = ColorToPixel(ColorToRGB(Color));
  int64_t pen = X;
  int64_t markFrom = 0, markTo = 0;
  int index = 0;
  for (size_t i = 0; i < Utf8.size(); ++index) {
    const TGlyph& g = font.Glyph(NextCodePoint(Utf8, i));
    if (index == UnderlineIndex) {
      markFrom = pen;
      markTo = pen + g.Advance;
    }
    if (g.Width > 0 && pen + g.Left + g.Width > bounds.Left) {
      for (const TRect& c : clip) BlendGlyph(Dest, c, pen + g.Left, baseline - g.Top, g, pixel);
    }
    pen += g.Advance;
    // The rest lies right of every clip rectangle; lines drawn to here reach past them already.
    if (pen - slack >= bounds.Right) break;
  }

  const TFontStyles style = Font.Style();
  if (style.Contains(fsUnderline)) {
    FillLine(Dest, clip, X, pen, baseline + font.UnderlineTop, font.UnderlineThickness, pixel);
  } else if (markTo > markFrom) {
    FillLine(Dest, clip, markFrom, markTo, baseline + font.UnderlineTop, font.UnderlineThickness, pixel);
  }
  if (style.Contains(fsStrikeOut)) {
    FillLine(Dest, clip, X, pen, baseline + font.StrikeTop, font.StrikeThickness, pixel);
  }
}
