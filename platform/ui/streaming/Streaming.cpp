/*
 * Turns a component tree into a text description and back, driven by the property tables of a
 * registry of classes. Writing finds the table by a component's dynamic type, asks each property
 * for a value and then descends into the children. Reading runs a parser with one token of
 * lookahead, creates the nested components with the root as owner and sets properties as they
 * come. References to other components and deferred actions wait in the TReader until the whole
 * text is read. A failure on the way deletes the components created so far. Classes must be
 * registered before a description uses them.
 */
#include "platform/ui/streaming/Streaming.h"

#include <algorithm>
#include <cctype>

#include "platform/graphics/Types.h"
#include "platform/system/Utf8.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/PublishedProperties.h"

// ---------------------------------------------------------------------------------------------------
// Class registry

namespace {

// FindClassInfo hands out pointers into this vector. Adding a class can move the entries, so such
// a pointer must not be kept across a call of RegisterClass.
std::vector<TClassInfo>& Registry() {
  // The platform's list of known classes, like the application object one per program; the
  // platform's own classes are known from the start.
  static std::vector<TClassInfo> classes{FormClassInfo(), ActionClassInfo(), PopupMenuClassInfo()};
  return classes;
}

}  // namespace

// The name is the key: registering a known name overwrites its entry in place, so a name has one
// entry and lookups see the latest table.
void RegisterClass(const TClassInfo& Info) {
  auto& r = Registry();
  const auto it = std::find_if(r.begin(), r.end(), [&](const TClassInfo& c) { return c.Name == Info.Name; });
  if (it != r.end())
    *it = Info;
  else
    r.push_back(Info);
}

const TClassInfo* FindClassInfo(const std::string& Name) {
  for (const TClassInfo& c : Registry())
    if (c.Name == Name) return &c;
  return nullptr;
}

// Matches the exact type only. An object of a derived class that is not registered is not found
// through its base class.
const TClassInfo* FindClassInfo(const std::type_info& Type) {
  for (const TClassInfo& c : Registry())
    if (c.Type == std::type_index(Type)) return &c;
  return nullptr;
}

const TPropertyInfo* TClassInfo::FindProperty(const std::string& PropName) const {
  for (const TPropertyInfo& p : Properties)
    if (p.Name == PropName) return &p;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& MethodName) const {
  for (const TMethodInfo& m : Methods)
    if (m.Name == MethodName) return &m;
  return nullptr;
}

// The way back from a method pointer to its name, which NotifyEventProperty needs to write an
// event.
const TMethodInfo* TClassInfo::FindMethod(TFormMethod Method) const {
  for (const TMethodInfo& m : Methods)
    if (m.Method == Method) return &m;
  return nullptr;
}

// Keeps the line last given to SetLine, so that a name that turns out to be missing can be
// reported where it was used, long after the parser has moved on.
void TReader::AddFixup(std::function<void(TComponent*)> Apply, std::string Name) {
  FFixups.push_back({std::move(Apply), std::move(Name), FLine});
}

// Lower Order values run first, and equal ones in the order they were deferred, since
// ReadComponentText sorts stably.
void TReader::Defer(int64_t Order, std::function<void()> Action) { FDeferred.emplace_back(Order, std::move(Action)); }

// ---------------------------------------------------------------------------------------------------
// Values

namespace {

struct TColorName {
  TColor Color;
  const char* Name;
};
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"},         {clWhite, "clWhite"},   {clGray, "clGray"},
    {clNone, "clNone"},           {clDefault, "clDefault"}, {clBtnFace, "clBtnFace"},
    {clWindowText, "clWindowText"}, {clWindow, "clWindow"}, {clBtnText, "clBtnText"},
    {clHighlight, "clHighlight"},
};

// Words the value for an error message. Strings and binary data are named by kind only, so long
// contents do not end up in the message.
std::string Describe(const TStreamValue& V) {
  switch (V.Kind) {
    case TStreamValue::TKind::Integer: return IntToStr(V.Int);
    case TStreamValue::TKind::String: return "a string";
    case TStreamValue::TKind::Ident: return "\"" + V.Text + "\"";
    case TStreamValue::TKind::Set: return "a set";
    case TStreamValue::TKind::Binary: return "binary data";
  }
  return "a value";
}

std::string JoinNames(std::span<const char* const> Names) {
  std::string s;
  for (const char* n : Names) s += (s.empty() ? "" : ", ") + std::string(n);
  return s;
}

}  // namespace

namespace streaming {

// Always throws, which is why the readers below can end with a call to it and return nothing after
// it.
void BadValue(const std::string& Property, const std::string& Expected, const TStreamValue& Got) {
  throw EReadError("\"" + Property + "\" takes " + Expected + ", not " + Describe(Got) + ".");
}

// Both bounds are allowed values. A wrong kind and a number out of range give different messages.
int64_t ReadInteger(const std::string& Property, const TStreamValue& V, int64_t Min, int64_t Max) {
  if (V.Kind != TStreamValue::TKind::Integer) BadValue(Property, "a whole number", V);
  if (V.Int < Min || V.Int > Max)
    throw EReadError("\"" + Property + "\" takes a number from " + IntToStr(Min) + " to " + IntToStr(Max) +
                     ", not " + IntToStr(V.Int) + ".");
  return V.Int;
}

bool ReadBool(const std::string& Property, const TStreamValue& V) {
  if (V.Kind == TStreamValue::TKind::Ident) {
    if (V.Text == "True") return true;
    if (V.Text == "False") return false;
  }
  BadValue(Property, "True or False", V);
}

// The result is the position in Names, so the names must stand in the order of the enum's values.
// The comparison is case-sensitive.
int ReadEnum(const std::string& Property, const TStreamValue& V, std::span<const char* const> Names) {
  if (V.Kind == TStreamValue::TKind::Ident)
    for (size_t i = 0; i < Names.size(); ++i)
      if (V.Text == Names[i]) return static_cast<int>(i);
  BadValue(Property, "one of " + JoinNames(Names), V);
}

// Bit i stands for Names[i], so Names can hold at most 64 entries. With the names a, b and c, the
// set [a, c] gives 1 | 4 = 5. A member listed twice sets the same bit again and does no harm.
uint64_t ReadSetBits(const std::string& Property, const TStreamValue& V, std::span<const char* const> Names) {
  if (V.Kind != TStreamValue::TKind::Set) BadValue(Property, "a set of " + JoinNames(Names), V);
  uint64_t bits = 0;
  for (const std::string& item : V.Items) {
    const auto it = std::find_if(Names.begin(), Names.end(), [&](const char* n) { return item == n; });
    if (it == Names.end())
      throw EReadError("\"" + Property + "\" takes members of " + JoinNames(Names) + ", not \"" + item + "\".");
    bits |= uint64_t{1} << static_cast<unsigned>(it - Names.begin());
  }
  return bits;
}

std::string ReadString(const std::string& Property, const TStreamValue& V) {
  if (V.Kind != TStreamValue::TKind::String) BadValue(Property, "a string", V);
  return V.Text;
}

int32_t ReadColor(const std::string& Property, const TStreamValue& V) {
  if (V.Kind == TStreamValue::TKind::Ident)
    for (const TColorName& c : kColorNames)
      if (V.Text == c.Name) return c.Color;
  // The range covers both the signed and the unsigned spelling of 32 bits: $FF000000 is 4278190080
  // as read and becomes -16777216, the same colour as if -16777216 had been written.
  if (V.Kind == TStreamValue::TKind::Integer && V.Int >= INT32_MIN && V.Int <= UINT32_MAX)
    return static_cast<int32_t>(static_cast<uint32_t>(V.Int));
  BadValue(Property, "a colour name or number", V);
}

TStreamValue ColorValue(int32_t Color) {
  for (const TColorName& c : kColorNames)
    if (c.Color == Color) return TStreamValue::Ident(c.Name);
  // The cast to unsigned keeps a negative colour from being written with a sign: -16777216 becomes
  // 4278190080, which WriteValue prints as $FF000000 and ReadColor turns back.
  TStreamValue v = TStreamValue::Integer(static_cast<uint32_t>(Color));
  v.Text = "$";  // written in hexadecimal, as colours are read most easily
  return v;
}

// The reverse of ReadSetBits. Members come out in the order of Names, so the same bits give the
// same text however the set was first written.
TStreamValue SetValue(uint64_t Bits, std::span<const char* const> Names) {
  std::vector<std::string> items;
  for (size_t i = 0; i < Names.size(); ++i)
    if (Bits & (uint64_t{1} << i)) items.emplace_back(Names[i]);
  return TStreamValue::SetOf(std::move(items));
}

}  // namespace streaming

// An event is stored as the name of a form method. Both lambdas copy Name and Field; Name is a
// plain pointer, so its text must live as long as the table entry.
TPropertyInfo NotifyEventProperty(const char* Name, std::function<TNotifyEvent*(TComponent&)> Field) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            // Field takes a mutable component because reading assigns through it; here the event
            // is only looked at.
            const TNotifyEvent* event = Field(const_cast<TComponent&>(C));
            const auto* thunk = event->target<TFormMethodThunk>();
            // Only a handler that is a TFormMethodThunk has a method to name. An empty event or
            // one holding other code is left out of the description.
            if (thunk == nullptr || thunk->Form == nullptr) return std::nullopt;
            const TClassInfo* info = FindClassInfo(typeid(*thunk->Form));
            const TMethodInfo* m = info ? info->FindMethod(thunk->Method) : nullptr;
            if (m == nullptr) return std::nullopt;
            return TStreamValue::Ident(m->Name);
          },
          [=](TComponent& C, const TStreamValue& V, TReader& R) {
            if (V.Kind != TStreamValue::TKind::Ident) streaming::BadValue(Name, "the name of a method", V);
            auto* form = dynamic_cast<TCustomForm*>(&R.Root());
            // The method is looked up in the class of the root, not of C, since the handlers of
            // nested components are methods of the form too.
            const TMethodInfo* m = R.RootClass().FindMethod(V.Text);
            if (form == nullptr || m == nullptr)
              throw EReadError(R.RootClass().Name + " has no method \"" + V.Text + "\" for \"" + Name + "\".");
            *Field(C) = TFormMethodThunk{form, m->Method};
          }};
}

// ---------------------------------------------------------------------------------------------------
// Writing

namespace {

// Printable ASCII stays inside quotes; everything else is written as #code point, so the text is
// plain ASCII whatever the strings hold.
std::string QuoteString(const std::string& S) {
  if (S.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < S.size();) {
    // The loop has no step of its own: NextCodePoint moves i on past the character it reads.
    const char32_t cp = NextCodePoint(S, i);
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(cp);
      // A quote inside quotes is doubled, so it's is written as 'it''s'.
      if (cp == '\'') out += '\'';
    } else {
      // The quotes are closed before a character code and opened again by the next printable
      // character: a, line feed, b becomes 'a'#10'b'.
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(static_cast<uint32_t>(cp));
    }
  }
  if (quoted) out += '\'';
  return out;
}

// Expects a code point up to 0x10FFFF, which ReadString checks before the call. For example 233
// (0xE9) takes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& S, uint32_t Cp) {
  if (Cp < 0x80) {
    S += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    S += static_cast<char>(0xC0 | (Cp >> 6));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    S += static_cast<char>(0xE0 | (Cp >> 12));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Cp >> 18));
    S += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

constexpr size_t kHexPerLine = 64;

void WriteValue(std::string& Out, const TStreamValue& V, const std::string& Indent) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  switch (V.Kind) {
    case TStreamValue::TKind::Integer:
      // The "$" is the mark ColorValue leaves in Text, which an integer otherwise does not use.
      if (V.Text == "$") {
        std::string h(8, '0');
        auto u = static_cast<uint32_t>(V.Int);
        // Filled from the last digit to the first and always eight digits wide, so 255 gives
        // $000000FF.
        for (int i = 7; i >= 0; --i, u >>= 4) h[static_cast<size_t>(i)] = kHex[u & 0xF];
        Out += '$' + h;
      } else {
        Out += IntToStr(V.Int);
      }
      break;
    case TStreamValue::TKind::String: Out += QuoteString(V.Text); break;
    case TStreamValue::TKind::Ident: Out += V.Text; break;
    case TStreamValue::TKind::Set: {
      Out += '[';
      for (size_t i = 0; i < V.Items.size(); ++i) Out += (i ? ", " : "") + V.Items[i];
      Out += ']';
      break;
    }
    case TStreamValue::TKind::Binary: {
      Out += '{';
      for (size_t i = 0; i < V.Text.size(); ++i) {
        // Two digits make a byte, so a line holds 32 bytes. The test is true for the first byte as
        // well, so the data starts on a line below the brace. ReadBinary skips these breaks and
        // the indent.
        if (i % (kHexPerLine / 2) == 0) Out += "\n" + Indent + "  ";
        const auto b = static_cast<unsigned char>(V.Text[i]);
        Out += kHex[b >> 4];
        Out += kHex[b & 0xF];
      }
      Out += '}';
      break;
    }
  }
}

// What is written inside C: for the root, the components it owns that are no controls, then the
// controls on it; for a windowed control, the controls on it that the root owns.
std::vector<const TComponent*> ChildrenOf(const TComponent& C, const TComponent& Root) {
  std::vector<const TComponent*> out;
  // A control with a parent is left out here because it is written inside that parent. One without
  // a parent is on no control's list and would otherwise be lost.
  if (&C == &Root)
    for (int i = 0; i < Root.ComponentCount(); ++i) {
      const TComponent* c = Root.Components(i);
      const auto* control = dynamic_cast<const TControl*>(c);
      if (control == nullptr || control->Parent() == nullptr) out.push_back(c);
    }
  // Controls with another owner are passed over: they are not the root's to describe, and reading
  // would create them a second time with the root as owner.
  if (const auto* w = dynamic_cast<const TWinControl*>(&C))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->Owner() == &Root) out.push_back(w->Controls(i));
  return out;
}

// Children are written after all properties and inside their parent's "object" and "end", the
// nesting from which ReadObject finds the parent again.
void WriteObject(std::string& Out, const TComponent& C, const TComponent& Root, const std::string& Indent) {
  const TClassInfo* info = FindClassInfo(typeid(C));
  if (info == nullptr)
    throw EInvalidOperation("The class of component \"" + C.Name() + "\" is not registered for form descriptions.");
  Out += Indent + "object " + (C.Name().empty() ? "" : C.Name() + ": ") + info->Name + "\n";
  const std::string inner = Indent + "  ";
  // A property whose Write returns nothing gets no line, so reading leaves it as the new component
  // has it.
  for (const TPropertyInfo& p : info->Properties)
    if (const auto v = p.Write(C)) {
      Out += inner + p.Name + " = ";
      WriteValue(Out, *v, inner);
      Out += '\n';
    }
  for (const TComponent* child : ChildrenOf(C, Root)) WriteObject(Out, *child, Root, inner);
  Out += Indent + "end\n";
}

}  // namespace

std::string WriteComponentText(const TComponent& Root) {
  std::string out;
  WriteObject(out, Root, Root, "");
  return out;
}

// ---------------------------------------------------------------------------------------------------
// Reading

namespace {

// Bounds the recursion of ReadObject, so that text with endless nesting ends in an error and not
// in an exhausted stack.
constexpr int kMaxDepth = 32;

enum class TTok : uint8_t { End, Ident, Integer, String, Symbol, Binary };

// Line is where the token begins. Strings and binary data can run over several lines, so the
// parser's own line may be further on.
struct TToken {
  TTok Kind = TTok::End;
  std::string Text;  // identifier, symbol, string contents or bytes
  int64_t Int = 0;
  int Line = 1;
};

// Holds one token of lookahead: the constructor reads the first, and Next replaces it. The text is
// kept by reference and must outlive the parser.
class TParser {
 public:
  explicit TParser(const std::string& Text) : FText(Text) { Next(); }

  const TToken& Token() const { return FTok; }
  int Line() const { return FTok.Line; }

  // Lines count from 1, so 0 is free to mean the line of the current token. Callers pass a line of
  // their own when the parser has already gone past the place at fault.
  [[noreturn]] void Fail(const std::string& Message, int AtLine = 0) const {
    throw EReadError("Line " + IntToStr(AtLine ? AtLine : FTok.Line) + ": " + Message);
  }

  bool IsSymbol(char C) const { return FTok.Kind == TTok::Symbol && FTok.Text[0] == C; }
  bool IsIdent(const char* S) const { return FTok.Kind == TTok::Ident && FTok.Text == S; }

  void ExpectSymbol(char C, const std::string& Where) {
    if (!IsSymbol(C)) Fail(std::string("expected \"") + C + "\" " + Where + ", found " + Found() + ".");
    Next();
  }

  // The text is copied before Next, which resets the token.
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

  // At the end of the text the fresh token stays as it is, with the kind End, and further calls
  // give End again.
  void Next() {
    SkipSpace();
    FTok = TToken{};
    FTok.Line = FLine;
    if (FPos >= FText.size()) return;
    const char c = FText[FPos];
    // A dot may be part of an identifier, so a name such as Font.Name is one token and is looked
    // up whole in the property table.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      const size_t start = FPos;
      while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_' ||
                                     FText[FPos] == '.'))
        ++FPos;
      FTok.Kind = TTok::Ident;
      FTok.Text = FText.substr(start, FPos - start);
      return;
    }
    // A sign starts a number only when a digit or "$" follows directly. In "- 5" the minus becomes
    // a symbol, which ParseValue refuses.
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
    // Every other character becomes a symbol of its own, so Text[0] exists for IsSymbol. Whether
    // the symbol has a place there is left to the caller.
    FTok.Kind = TTok::Symbol;
    FTok.Text = std::string(1, c);
    ++FPos;
  }

 private:
  void SkipSpace() {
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

  void ReadNumber() {
    bool negative = false;
    // Either sign is stepped over, but only a minus makes the number negative.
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
      // Checked before multiplying, so v never passes INT64_MAX. In decimal, 922337203685477580
      // may take a 7 as its next digit, but with an 8 the limit drops to 922337203685477579 and
      // the number is refused.
      if (v > (static_cast<uint64_t>(INT64_MAX) - n) / base) Fail("the number is too large.");
      v = v * base + n;
    }
    if (digits == 0) Fail("a number is missing its digits.");
    FTok.Kind = TTok::Integer;
    // v is at most INT64_MAX, so both the cast and the negation fit.
    FTok.Int = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  }

  // Quoted parts and #code characters, joined; "+" at a line's end continues the string.
  void ReadString() {
    std::string s;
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
          cp = cp * 10 + static_cast<uint32_t>(FText[FPos] - '0');
          // Tested after each digit, so cp stays far below the range of 32 bits however many
          // digits follow.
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
          // The next round is sure to find a quote or "#", so a "+" always adds a piece.
          if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
          Fail("\"+\" must be followed by more of the string.");
        }
        // Position and line go back together. The next SkipSpace passes the same line breaks again
        // and would count them twice if only the position were restored.
        FPos = save;
        FLine = saveLine;
        break;
      }
    }
    FTok.Kind = TTok::String;
    FTok.Text = std::move(s);
  }

  void ReadBinary() {
    ++FPos;
    std::string bytes;
    int half = -1;
    for (;;) {
      // Reports the line of the opening brace, since the end of the text says little about which
      // data was left open.
      if (FPos >= FText.size()) Fail("binary data is not closed with \"}\".", FTok.Line);
      const char c = FText[FPos++];
      if (c == '}') break;
      if (c == '\n') {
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
      // half holds the first digit of a byte, or -1 between bytes. For 4A it is 4, and the second
      // digit gives 4 * 16 + 10 = 74. Blanks and line breaks leave it alone, so they may even part
      // the two digits.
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

  const std::string& FText;
  size_t FPos = 0;
  int FLine = 1;
  TToken FTok;
};

// One state for the whole recursion of ReadObject, so Created lists the components of all levels.
struct TReadState {
  TParser& P;
  TReader& R;
  std::vector<TComponent*> Created;  // in the order read
};

// Knows nothing of the property: it only gives the value's kind and contents, and the property's
// Read decides whether they fit.
TStreamValue ParseValue(TParser& P) {
  const TToken& t = P.Token();
  TStreamValue v;
  switch (t.Kind) {
    case TTok::Integer: v = TStreamValue::Integer(t.Int); break;
    case TTok::String: v = TStreamValue::String(t.Text); break;
    case TTok::Ident: v = TStreamValue::Ident(t.Text); break;
    case TTok::Binary: v = TStreamValue::Binary(t.Text); break;
    case TTok::Symbol:
      if (P.IsSymbol('[')) {
        P.Next();
        std::vector<std::string> items;
        while (!P.IsSymbol(']')) {
          if (!items.empty()) P.ExpectSymbol(',', "between the members of a set");
          items.push_back(P.ExpectIdent("a member of the set"));
        }
        P.Next();
        return TStreamValue::SetOf(std::move(items));
      }
      P.Fail("expected a value, found " + P.Found() + ".");
    case TTok::End: P.Fail("expected a value, found the end of the description.");
  }
  P.Next();
  return v;
}

bool NameTaken(const TComponent& Root, const std::string& Name, const TComponent* Self) {
  if (Root.Name() == Name && &Root != Self) return true;
  for (int i = 0; i < Root.ComponentCount(); ++i)
    if (Root.Components(i) != Self && Root.Components(i)->Name() == Name) return true;
  return false;
}

// Reads from "object" through the matching "end". Names are checked against everything the root
// owns, not just against siblings, since references are resolved by name across the whole
// description.
void ReadObject(TReadState& S, TComponent* Target, TComponent* Container, int Depth) {
  TParser& P = S.P;
  if (Depth > kMaxDepth) P.Fail("components are nested more than " + IntToStr(kMaxDepth) + " deep.");
  const int headerLine = P.Line();
  if (!P.IsIdent("object")) P.Fail("expected \"object\", found " + P.Found() + ".");
  P.Next();
  std::string name = P.ExpectIdent("the component's name or class");
  std::string className;
  if (P.IsSymbol(':')) {
    P.Next();
    className = P.ExpectIdent("the component's class");
  } else {
    // Without a colon the one identifier is the class, and the component stays unnamed.
    className = std::move(name);
    name.clear();
  }
  const TClassInfo* info = nullptr;
  TComponent* c = Target;
  if (c != nullptr) {
    info = &S.R.RootClass();
    if (info->Name != className)
      P.Fail("the description is of a " + className + ", not of a " + info->Name + ".", headerLine);
  } else {
    info = FindClassInfo(className);
    if (info == nullptr) P.Fail("class \"" + className + "\" is not known.", headerLine);
    if (!info->Create) P.Fail("class \"" + className + "\" cannot be created by a form description.", headerLine);
    if (!name.empty() && NameTaken(S.R.Root(), name, nullptr))
      P.Fail("a component named \"" + name + "\" exists already.", headerLine);
    c = info->Create(&S.R.Root());
    // Must come right after creation: the checks below can throw, and only components listed here
    // are deleted then.
    S.Created.push_back(c);
    c->SetLoading(true);
    if (auto* control = dynamic_cast<TControl*>(c)) {
      auto* parent = dynamic_cast<TWinControl*>(Container);
      if (parent == nullptr)
        P.Fail("\"" + className + "\" is a control and needs a windowed control around it.", headerLine);
      // The parent is set before the name and the properties, so their setters find the control
      // already in its place.
      control->SetParent(parent);
    }
  }
  if (!name.empty()) c->SetName(name);

  for (;;) {
    if (P.IsIdent("end")) {
      P.Next();
      return;
    }
    if (P.IsIdent("object")) {
      // Properties and nested objects share one loop, so they may come in any order. The child's
      // own "end" is taken by the inner call.
      ReadObject(S, nullptr, c, Depth + 1);
      continue;
    }
    if (P.Token().Kind == TTok::End)
      P.Fail("the description ends inside \"" + (name.empty() ? className : name) + "\"; \"end\" is missing.");
    const int line = P.Line();
    const std::string prop = P.ExpectIdent("a property name or \"end\"");
    P.ExpectSymbol('=', "after \"" + prop + "\"");
    const TStreamValue value = ParseValue(P);
    const TPropertyInfo* pi = info->FindProperty(prop);
    if (pi == nullptr) P.Fail(info->Name + " has no property \"" + prop + "\".", line);
    try {
      // Has to precede Read, which may call AddFixup and record this line.
      S.R.SetLine(line);
      pi->Read(*c, value, S.R);
    } catch (const EReadError& e) {
      // An EReadError names the property in its own text, as those of BadValue do, so only the
      // line is added. Other exceptions, such as those of a setter, get the property's name as
      // well.
      throw EReadError("Line " + IntToStr(line) + ": " + e.Message());
    } catch (const Exception& e) {
      throw EReadError("Line " + IntToStr(line) + ": \"" + prop + "\": " + e.Message());
    }
  }
}

}  // namespace

// Works in stages: parse and create, resolve names, run deferred actions, then call Loaded. The
// root counts as loading throughout.
void ReadComponentText(const std::string& Text, TComponent& Root) {
  const TClassInfo* rootClass = FindClassInfo(typeid(Root));
  if (rootClass == nullptr) throw EReadError("The class of the component read into is not registered.");
  TParser parser(Text);
  TReader reader;
  reader.FRoot = &Root;
  reader.FRootClass = rootClass;
  TReadState state{parser, reader, {}};
  Root.SetLoading(true);
  try {
    ReadObject(state, &Root, nullptr, 0);
    if (parser.Token().Kind != TTok::End) parser.Fail("more text after the last \"end\": " + parser.Found() + ".");
    // Waits for the end of the text because the component named may be created after the one that
    // refers to it. A name that nobody has fails the whole reading.
    for (auto& f : reader.FFixups) {
      TComponent* found = Root.Name() == f.Name ? &Root : nullptr;
      for (int i = 0; found == nullptr && i < Root.ComponentCount(); ++i)
        if (Root.Components(i)->Name() == f.Name) found = Root.Components(i);
      if (found == nullptr)
        throw EReadError("Line " + IntToStr(f.Line) + ": no component is named \"" + f.Name + "\".");
      f.Apply(found);
    }
    // Stable, so that actions with the same Order keep the order of the text. Only the number is
    // compared, as functions have no order.
    std::stable_sort(reader.FDeferred.begin(), reader.FDeferred.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& d : reader.FDeferred) d.second();
  } catch (...) {
    // Created lists outer components before inner ones, so going backwards deletes a child while
    // its parent still exists.
    for (auto it = state.Created.rbegin(); it != state.Created.rend(); ++it) delete *it;
    Root.SetLoading(false);
    throw;
  }
  // All names and deferred values are in place by now, so Loaded sees the finished tree. Created
  // holds only the nested components, so the root gets its own calls.
  Root.Loaded();
  Root.SetLoading(false);
  for (TComponent* c : state.Created) {
    c->Loaded();
    c->SetLoading(false);
  }
}
