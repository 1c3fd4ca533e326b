#include "app/PictureWords.h"

#include <algorithm>
#include <vector>

#include "platform/graphics/TextEngine.h"
#include "platform/system/FileReader.h"
#include "platform/system/SysUtils.h"
#include "platform/system/Utf8.h"

namespace {

std::vector<char32_t> CodePoints(const std::string& Text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < Text.size();) out.push_back(NextCodePoint(Text, i));
  return out;
}

std::string Join(const std::vector<char32_t>& Points, size_t Count) {
  std::string out;
  for (size_t i = 0; i < Count && i < Points.size(); ++i) AppendUtf8(out, Points[i]);
  return out;
}

std::string DoubleAmpersands(const std::string& Text) {
  std::string out;
  for (const char c : Text) out += c == '&' ? std::string("&&") : std::string(1, c);
  return out;
}

}  // namespace

std::string CleanWord(const std::string& Text) {
  std::string line = Text.substr(0, Text.find('\n'));
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a byte-order mark from some editors
  std::vector<char32_t> points;
  for (char32_t c : CodePoints(line)) {
    const bool space = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == ' ';
    if (space) {
      if (!points.empty() && points.back() != ' ') points.push_back(' ');
    } else {
      points.push_back(c);
    }
  }
  while (!points.empty() && points.back() == ' ') points.pop_back();
  return Join(points, kMaxWordLength);
}

std::string ReadPictureWord(const std::string& File) {
  try {
    // A plain file only (a pipe would wait forever); one word or a few: the first kilobytes are more
    // than enough, whatever the file holds.
    const TFileReader reader(File);
    std::string text(static_cast<size_t>(std::min<uint64_t>(reader.Size(), 4096)), '\0');
    text.resize(static_cast<size_t>(reader.ReadAt(0, text.data(), text.size())));
    return CleanWord(text);
  } catch (const EFOpenError&) {
    return {};
  }
}

std::string WordCaption(const std::string& Word, const TFont& Font, int MaxWidth) {
  const std::string whole = DoubleAmpersands(Word);
  // Measured as the button measures its caption: with the doubled ampersands.
  if (MeasureText(Font, whole).Width <= MaxWidth) return whole;
  const std::vector<char32_t> points = CodePoints(Word);
  for (size_t keep = points.size(); keep > 0; --keep) {
    std::string cut = Join(points, keep);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    const std::string caption = DoubleAmpersands(cut) + "\u2026";
    if (MeasureText(Font, caption).Width <= MaxWidth) return caption;
  }
  return "\u2026";
}
