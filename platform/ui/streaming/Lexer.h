// The tokens of a form description's text: names, numbers, strings (quoted parts and #codes joined),
// binary data in braces and single symbols; every error names its line.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system/SysUtils.h"
#include "platform/ui/streaming/Streaming.h"

namespace streaming {

enum class TTok : uint8_t { End, Ident, Integer, String, Symbol, Binary };

struct TToken {
  TTok Kind = TTok::End;
  std::string Text;  // identifier, symbol, string contents or bytes
  int64_t Int = 0;
  int Line = 1;
};

class TParser {
 public:
  explicit TParser(const std::string& Text) : FText(Text) { Next(); }

  const TToken& Token() const { return FTok; }
  int Line() const { return FTok.Line; }

  [[noreturn]] void Fail(const std::string& Message, int AtLine = 0) const {
    throw EReadError("Line " + IntToStr(AtLine ? AtLine : FTok.Line) + ": " + Message);
  }

  bool IsSymbol(char C) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == C; }
  bool IsIdent(const char* S) const { return FTok.Kind == TTok::Ident && FTok.Text == S; }

  void ExpectSymbol(char C, const std::string& Where) {
    if (!IsSymbol(C)) Fail(std::string("expected \"") + C + "\" " + Where + ", found " + Found() + ".");
    Next();
  }

  std::string ExpectIdent(const std::string& What) {
    if (FTok.Kind != TTok::Ident) Fail("expected " + What + ", found " + Found() + ".");
    std::string s = FTok.Text;
    Next();
    return s;
  }

  std::string Found() const {
    switch (FTok.Kind) {
      case TTok::End: return "the end of the description";
      case TTok::Ident: return "\"" + FTok.Text + "\"";
      case TTok::Integer: return "the number " + IntToStr(FTok.Int);
      case TTok::String: return "a string";
      case TTok::Binary: return "binary data";
      case TTok::Symbol: return "\"" + FTok.Text + "\"";
    }
    return "something else";
  }

  void Next();

 private:
  void SkipSpace();
  void ReadNumber();
  // Quoted parts and #code characters, joined; "+" at a line's end continues the string.
  void ReadString();
  void ReadBinary();

  const std::string& FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FTok;
};

}  // namespace streaming
