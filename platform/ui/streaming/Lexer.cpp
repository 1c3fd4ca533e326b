/*
 * Cuts the text of a form description into tokens, one for each call of Next, with the current one
 * held in FTok. The first character after white space picks the reader: name, number, string,
 * binary block or single symbol. FPos and FLine move together through the text, so whatever
 * consumes a newline must also count it. The text is held by reference and has to outlive the
 * parser.
 */
#include "platform/ui/streaming/Lexer.h"

#include <cctype>

#include "platform/system/Utf8.h"


namespace streaming {

void TParser::Next() {
  SkipSpace();
  // A fresh token has kind End, so returning at the end of the text is enough, and further calls
  // go on giving End. The line is taken after the white space, where the token itself begins.
  FTok = TToken{};
  FTok.Line = FLine;
  if (FPos >= FText.size()) return;
  const char c = FText[FPos];
  if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    // Dots belong to the name, so "Font.Color" is one token.
    const size_t start = FPos;
    while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                                   FText[FPos] == '.'))
      ++FPos;
    FTok.Kind = TTok::Ident;
    FTok.Text = FText.substr(start, FPos - start);
    return;
  }
  // A sign belongs to a number only with a digit or '$' right behind it: "-12" is one integer, "-
  // 12" is a symbol and then an integer.
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
      ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
       (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$'))) {
    ReadNumber();
    return;
  }
  if (c == '\'' || c == '#') {
    ReadString();
    return;
  }
  if (c == '{') {
    ReadBinary();
    return;
  }
  FTok.Kind = TTok::Symbol;
  FTok.Text = std::string(1, c);
  ++FPos;
}

void TParser::SkipSpace() {
  while (FPos < FText.size()) {
    const char c = FText[FPos];
    if (c == '\n') {
      ++FLine;
      ++FPos;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++FPos;
    } else {
      break;
    }
  }
}

void TParser::ReadNumber() {
  bool negative = false;
  // The sign comes before the '$', so "-$1F" reads as -31.
  if (FText[FPos] == '-' || FText[FPos] == '+') negative = FText[FPos++] == '-';
  const bool hex = FText[FPos] == '$';
  if (hex) ++FPos;
  const unsigned base = hex ? 16 : 10;
  uint64_t v = 0;
  size_t digits = 0;
  for (; FPos < FText.size(); ++FPos, ++digits) {
    const char d = FText[FPos];
    unsigned n;
    if (d >= '0' && d <= '9')
      n = static_cast<unsigned>(d - '0');
    else if (hex && d >= 'a' && d <= 'f')
      n = static_cast<unsigned>(d - 'a' + 10);
    else if (hex && d >= 'A' && d <= 'F')
      n = static_cast<unsigned>(d - 'A' + 10);
    else
      break;
    // Tested before multiplying, so v cannot pass INT64_MAX. In decimal, 922337203685477580 still
    // takes a 7 but not an 8. The sign is applied later, so the lowest int64 value is refused too.
    if (v > (static_cast<uint64_t>(INT64_MAX) - n) / base) Fail("the number is too large.");
    v = v * base + n;
  }
  if (digits == 0) Fail("a number is missing its digits.");
  FTok.Kind = TTok::Integer;
  FTok.Int = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

// Quoted parts and #code characters, joined; "+" at a line's end continues the string.
void TParser::ReadString() {
  std::string s;
  // Each round adds one piece, and pieces may touch: 'It''s'#33 gives It's! as one string.
  for (;;) {
    if (FPos < FText.size() && FText[FPos] == '\'') {
      ++FPos;
      for (;;) {
        if (FPos >= FText.size() || FText[FPos] == '\n') Fail("a string is not closed on its line.");
        if (FText[FPos] == '\'') {
          if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
            s += '\'';
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        s += FText[FPos++];
      }
    } else if (FPos < FText.size() && FText[FPos] == '#') {
      ++FPos;
      uint32_t cp = 0;
      size_t digits = 0;
      for (; FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])); ++FPos, ++digits) {
        // The limit is tested at every digit, which also keeps cp far from overflowing however
        // many digits follow.
        cp = cp * 10 + static_cast<uint32_t>(FText[FPos] - '0');
        if (cp > 0x10FFFF) Fail("a character code is beyond Unicode.");
      }
      if (digits == 0) Fail("\"#\" needs a character code.");
      AppendUtf8(s, cp);
    } else {
      // A "+" joins the next piece, possibly on the next line.
      const size_t save = FPos;
      const int saveLine = FLine;
      SkipSpace();
      if (FPos < FText.size() && FText[FPos] == '+') {
        ++FPos;
        SkipSpace();
        if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
        Fail("\"+\" must be followed by more of the string.");
      }
      FPos = save;
      FLine = saveLine;
      break;
    }
  }
  FTok.Kind = TTok::String;
  FTok.Text = std::move(s);
}

void TParser::ReadBinary() {
  ++FPos;
  std::string bytes;
  // Holds the first digit of a pair, or -1 between pairs. White space may split a pair: "4 A"
  // still gives the byte 0x4A.
  int half = -1;
  for (;;) {
    if (FPos >= FText.size()) Fail("binary data is not closed with \"}\".", FTok.Line);
    const char c = FText[FPos++];
    if (c == '}') break;
    if (c == '\n') {
      // SkipSpace is not used inside the braces, so lines are counted here. A wrong digit is
      // reported at this line, an unclosed block at the line of its "{".
      ++FLine;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r') continue;
    int n;
    if (c >= '0' && c <= '9')
      n = c - '0';
    else if (c >= 'A' && c <= 'F')
      n = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
      n = c - 'a' + 10;
    else
      throw EReadError("Line " + IntToStr(FLine) + ": binary data holds \"" + std::string(1, c) +
                       "\", which is no hexadecimal digit.");
    if (half < 0) {
      half = n;
    } else {
      bytes += static_cast<char>((half << 4) | n);
      half = -1;
    }
  }
  if (half >= 0) Fail("binary data has an odd number of hexadecimal digits.");
  FTok.Kind = TTok::Binary;
  FTok.Text = std::move(bytes);
}

}  // namespace streaming
