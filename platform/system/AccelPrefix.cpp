#include "platform/system/AccelPrefix.h"

#include "platform/system/Utf8.h"

TAccelCaption ParseAccelPrefixes(std::string_view Caption) {
  TAccelCaption out;
  int chars = 0;
  bool marked = false;
  for (size_t i = 0; i < Caption.size();) {
    if (Caption[i] == '&') {
      ++i;
      if (i >= Caption.size()) break;
      if (Caption[i] == '&') {
        out.Text += '&';
        ++chars;
        ++i;
        continue;
      }
      marked = true;
    }
    const size_t start = i;
    const char32_t c = NextCodePoint(Caption, i);
    if (marked) {
      out.AccelIndex = chars;
      out.Accel = c;
      marked = false;
    }
    // A malformed sequence goes in as U+FFFD, so that the marks removed around it cannot join it
    // to the bytes after them.
    if (c == kReplacementChar)
      out.Text += "\xEF\xBF\xBD";
    else
      out.Text.append(Caption.substr(start, i - start));
    ++chars;
  }
  return out;
}

bool IsAccel(uint32_t CharCode, std::string_view Caption) {
  const auto upper = [](uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  const TAccelCaption caption = ParseAccelPrefixes(Caption);
  return caption.AccelIndex >= 0 && upper(caption.Accel) == upper(CharCode);
}
