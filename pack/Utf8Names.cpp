#include "pack/Utf8Names.h"

#include <cstdio>

#include "platform/system/Utf8.h"

namespace {

// One character of a name, or one byte that is not UTF-8 (Invalid).
struct TChar {
  char32_t Code;
  std::string_view Bytes;
  bool Invalid;
};

// Calls Each for every character of Text in turn.
template <class F>
void ForEachChar(std::string_view Text, F&& Each) {
  for (size_t i = 0; i < Text.size();) {
    const size_t start = i;
    const char32_t code = NextCodePoint(Text, i);
    const std::string_view bytes = Text.substr(start, i - start);
    if (code == kReplacementChar && bytes != "\xEF\xBF\xBD") {
      // A broken sequence: each of its bytes on its own, so none is lost.
      for (size_t b = start; b < i; ++b) Each(TChar{static_cast<unsigned char>(Text[b]), Text.substr(b, 1), true});
    } else {
      Each(TChar{code, bytes, false});
    }
  }
}

bool Unsafe(const TChar& C) { return C.Invalid || C.Code < 0x20 || (C.Code >= 0x7F && C.Code < 0xA0); }

std::string Hex(const char* Format, unsigned Value) {
  char buf[12];
  std::snprintf(buf, sizeof buf, Format, Value);
  return buf;
}

char32_t LowerOf(char32_t C) {
  auto evenUpper = [C](char32_t From, char32_t To) { return C >= From && C <= To && (C - From) % 2 == 0; };
  if ((C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7)) return C + 0x20;
  if (evenUpper(0x100, 0x12F) || evenUpper(0x132, 0x137) || evenUpper(0x139, 0x148) || evenUpper(0x14A, 0x177) ||
      evenUpper(0x179, 0x17E))
    return C + 1;
  if (C == 0x178) return 0xFF;
  if (C == 0x386) return 0x3AC;
  if (C >= 0x388 && C <= 0x38A) return C + 37;
  if (C == 0x38C) return 0x3CC;
  if (C == 0x38E || C == 0x38F) return C + 63;
  if ((C >= 0x391 && C <= 0x3A9 && C != 0x3A2) || (C >= 0x410 && C <= 0x42F)) return C + 0x20;
  if (C >= 0x400 && C <= 0x40F) return C + 0x50;
  if (evenUpper(0x460, 0x481) || evenUpper(0x48A, 0x4BF) || evenUpper(0x4C1, 0x4CE) || evenUpper(0x4D0, 0x52F))
    return C + 1;
  if (C == 0x4C0) return 0x4CF;
  return C;
}

bool IsLetter(char32_t C) {
  if (C < 0x80) return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
  // Latin, Greek, Cyrillic and the other alphabets, kana, Han and Hangul; not the signs, arrows, shapes,
  // combining marks or emoji between them.
  return (C >= 0xC0 && C <= 0x24F && C != 0xD7 && C != 0xF7) || (C >= 0x370 && C <= 0x1FFF) ||
         (C >= 0x2C00 && C <= 0x2DFF) || (C >= 0x3040 && C <= 0xD7FF) || (C >= 0xF900 && C <= 0xFDFF) ||
         (C >= 0xFE70 && C <= 0xFEFF) || (C >= 0xFF21 && C <= 0xFF3A) || (C >= 0xFF41 && C <= 0xFF5A) ||
         (C >= 0xFF66 && C <= 0xFFDC) || (C >= 0x10000 && C <= 0x1EFFF) || (C >= 0x20000 && C <= 0x3FFFF);
}

}  // namespace

std::string Printable(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  ForEachChar(Text, [&out](const TChar& C) {
    if (!Unsafe(C)) {
      out += C.Bytes;
    } else if (C.Invalid) {
      out += Hex("\\x%02x", static_cast<unsigned>(C.Code));
    } else if (C.Code >= 0x80) {
      out += Hex("\\u%04x", static_cast<unsigned>(C.Code));
    } else {
      switch (C.Code) {
        case 0x1B: out += "\\e"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += Hex("\\x%02x", static_cast<unsigned>(C.Code));
      }
    }
  });
  return out;
}

std::string ShellQuote(const std::string& Text) {
  bool plain = !Text.empty(), unsafe = false;
  ForEachChar(Text, [&](const TChar& C) {
    const char32_t c = C.Code;
    plain = plain && !C.Invalid &&
            ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
             (c < 0x80 && std::string_view("/._-+,:@%=").find(static_cast<char>(c)) != std::string_view::npos));
    unsafe = unsafe || Unsafe(C);
  });
  if (plain) return Text;
  if (!unsafe) {
    std::string out = "'";
    for (char c : Text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
  }
  // The shell's $'...' gives back every byte exactly, and nothing in it acts on the terminal.
  std::string out = "$'";
  ForEachChar(Text, [&out](const TChar& C) {
    if (Unsafe(C)) {
      for (unsigned char b : C.Bytes) out += Hex("\\x%02x", b);
    } else if (C.Code == '\'' || C.Code == '\\') {
      out += '\\';
      out += static_cast<char>(C.Code);
    } else {
      out += C.Bytes;
    }
  });
  return out + "'";
}

std::string FoldCase(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  ForEachChar(Text, [&out](const TChar& C) {
    if (C.Invalid)
      out += C.Bytes;
    else
      AppendUtf8(out, LowerOf(C.Code));
  });
  return out;
}

bool HasLetter(std::string_view Text) {
  bool found = false;
  ForEachChar(Text, [&found](const TChar& C) { found = found || (!C.Invalid && IsLetter(C.Code)); });
  return found;
}
