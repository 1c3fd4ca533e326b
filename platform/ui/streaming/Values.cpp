// Property values as a description holds them: reading them with a clear error, writing them back.
#include <algorithm>

#include "platform/graphics/Types.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/streaming/Streaming.h"


namespace {

struct TColorName {
  TColor Color;
  const char* Name;
};
// Searched in both directions: ReadColor by name, ColorValue by colour. Should two entries share a
// colour, the earlier one gives the name that is written.
constexpr TColorName kColorNames[] = {
    {clBlack, "clBlack"},         {clWhite, "clWhite"},   {clGray, "clGray"},
    {clNone, "clNone"},           {clDefault, "clDefault"}, {clBtnFace, "clBtnFace"},
    {clWindowText, "clWindowText"}, {clWindow, "clWindow"}, {clBtnText, "clBtnText"},
    {clHighlight, "clHighlight"},
};

// The end of a BadValue message. Only numbers and identifiers are shown as they are; strings, sets
// and binary data are named by kind, so their contents never reach the message.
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

// Declared noreturn, so ReadBool, ReadEnum and ReadColor can end in a call to it without returning
// a value. It must throw on every path.
void BadValue(const std::string& Property, const std::string& Expected, const TStreamValue& Got) {
  throw EReadError("\"" + Property + "\" takes " + Expected + ", not " + Describe(Got) + ".");
}

// Both bounds are inclusive. Callers narrow the result to the property's own type, so this check
// is what stops a number from being cut: for an 8-bit signed property, 300 raises an error instead
// of becoming 44.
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

// The result is the position in Names, which EnumProperty casts straight to the enumeration, so
// Names must follow the order of the values, starting at 0. Case matters in the comparison.
int ReadEnum(const std::string& Property, const TStreamValue& V, std::span<const char* const> Names) {
  if (V.Kind == TStreamValue::TKind::Ident)
    for (size_t i = 0; i < Names.size(); ++i)
      if (V.Text == Names[i]) return static_cast<int>(i);
  BadValue(Property, "one of " + JoinNames(Names), V);
}

// Bit i stands for Names[i], which limits a set to 64 names. With the names a, b, c, the set [a,
// c] gives 1 | 4 = 5. A repeated member sets the same bit again, and an empty set gives 0.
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
  // Takes the signed and the unsigned form of a 32-bit colour: -1 and 4294967295 both end up as
  // -1.
  if (V.Kind == TStreamValue::TKind::Integer && V.Int >= INT32_MIN && V.Int <= UINT32_MAX)
    return static_cast<int32_t>(static_cast<uint32_t>(V.Int));
  BadValue(Property, "a colour name or number", V);
}

TStreamValue ColorValue(int32_t Color) {
  for (const TColorName& c : kColorNames)
    if (c.Color == Color) return TStreamValue::Ident(c.Name);
  // Going through uint32_t keeps a negative colour within eight hex digits: -1 becomes 4294967295,
  // written as $FFFFFFFF, which ReadColor accepts again.
  TStreamValue v = TStreamValue::Integer(static_cast<uint32_t>(Color));
  // WriteValue looks for this mark on an integer; without it the colour would come out in decimal.
  v.Text = "$";  // written in hexadecimal, as colours are read most easily
  return v;
}

// Members come out in the order of Names, whatever order they were read in. Bits past the last
// name are dropped.
TStreamValue SetValue(uint64_t Bits, std::span<const char* const> Names) {
  std::vector<std::string> items;
  for (size_t i = 0; i < Names.size(); ++i)
    if (Bits & (uint64_t{1} << i)) items.emplace_back(Names[i]);
  return TStreamValue::SetOf(std::move(items));
}

}  // namespace streaming

TPropertyInfo NotifyEventProperty(const char* Name, std::function<TNotifyEvent*(TComponent&)> Field) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            // Field takes a mutable component because reading assigns through it; here the event
            // is only looked at.
            const TNotifyEvent* event = Field(const_cast<TComponent&>(C));
            // Null when the event is empty or holds some other callable; such an event has no
            // method name to write and is left out.
            const auto* thunk = event->target<TFormMethodThunk>();
            if (thunk == nullptr || thunk->Form == nullptr) return std::nullopt;
            // Writing finds the method through the registered class of the form, so the events of
            // an unregistered form class are left out. Reading uses the class handed to the reader
            // instead and needs no registration.
            const TClassInfo* info = FindClassInfo(typeid(*thunk->Form));
            const TMethodInfo* m = info ? info->FindMethod(thunk->Method) : nullptr;
            if (m == nullptr) return std::nullopt;
            return TStreamValue::Ident(m->Name);
          },
          [=](TComponent& C, const TStreamValue& V, TReader& R) {
            if (V.Kind != TStreamValue::TKind::Ident) streaming::BadValue(Name, "the name of a method", V);
            // The handler is bound to the root, not to the component that has the event. A root
            // that is no form gives null here and ends in the error below.
            auto* form = dynamic_cast<TCustomForm*>(&R.Root());
            const TMethodInfo* m = R.RootClass().FindMethod(V.Text);
            if (form == nullptr || m == nullptr)
              throw EReadError(R.RootClass().Name + " has no method \"" + V.Text + "\" for \"" + Name + "\".");
            *Field(C) = TFormMethodThunk{form, m->Method};
          }};
}

