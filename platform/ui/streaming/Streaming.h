// Form descriptions as text: a form and the components it owns, each with its class, its name and its
// published properties by name. Each class publishes its properties through a table (TClassInfo), one
// entry per property with its reader, its writer and its default; a property joins with one line.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/system/SysUtils.h"
#include "platform/ui/core/Classes.h"

class TCustomForm;
using TFormMethod = void (TCustomForm::*)(TObject* Sender);

// A form description that cannot be read; the message names the line.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// One value as a form description holds it.
struct TStreamValue {
  enum class TKind : uint8_t { Integer, String, Ident, Set, Binary };
  TKind Kind = TKind::Integer;
  int64_t Int = 0;
  std::string Text;                // the string, the identifier, or the binary bytes
  std::vector<std::string> Items;  // the members of a set

  static TStreamValue Integer(int64_t V) { return {TKind::Integer, V, {}, {}}; }
  static TStreamValue String(std::string V) { return {TKind::String, 0, std::move(V), {}}; }
  static TStreamValue Ident(std::string V) { return {TKind::Ident, 0, std::move(V), {}}; }
  static TStreamValue SetOf(std::vector<std::string> V) { return {TKind::Set, 0, {}, std::move(V)}; }
  static TStreamValue Binary(std::string V) { return {TKind::Binary, 0, std::move(V), {}}; }
};

class TReader;

struct TPropertyInfo {
  std::string Name;
  // The value to write, or none when the property is not stored (it holds its declared default, or
  // what it takes from elsewhere).
  std::function<std::optional<TStreamValue>(const TComponent&)> Write;
  // Sets the value read; raises EReadError (without the line: the reader adds it) for a value the
  // property cannot take.
  std::function<void(TComponent&, const TStreamValue&, TReader&)> Read;
};

// A method of a form class that events in a description may name.
struct TMethodInfo {
  std::string Name;
  TFormMethod Method;
};

struct TClassInfo {
  std::string Name;
  std::type_index Type;
  // Makes a new instance for the reader; none for classes that are only ever the root.
  std::function<TComponent*(TComponent* Owner)> Create;
  // Every published property, inherited ones first, in the order they are written and read.
  std::vector<TPropertyInfo> Properties;
  std::vector<TMethodInfo> Methods;
  // For a component that holds others without being a control (a menu and its items): the ones it
  // holds, in order; how one read inside it joins it; and whether a component lies inside another,
  // so that it is written there and not at the top.
  std::function<std::vector<const TComponent*>(const TComponent&)> Children;
  std::function<void(TComponent& Container, TComponent& Child)> AddChild;
  std::function<bool(const TComponent&)> Contained;

  const TPropertyInfo* FindProperty(const std::string& Name) const;
  const TMethodInfo* FindMethod(const std::string& Name) const;
  const TMethodInfo* FindMethod(TFormMethod Method) const;
};

// The classes a description may name. A class is known once registered (by the unit that declares it).
void RegisterClass(const TClassInfo& Info);
const TClassInfo* FindClassInfo(const std::string& Name);
const TClassInfo* FindClassInfo(const std::type_info& Type);

// Writes Root and the components it owns (controls nested in their parents) as text.
std::string WriteComponentText(const TComponent& Root);
// Reads a description into Root, whose class must be the one the description names: sets Root's
// properties, creates the components listed (owned by Root), sets their properties in the written
// order, then runs the loaded notification of each. On an error, the components it created are gone
// again and the error names the line.
void ReadComponentText(const std::string& Text, TComponent& Root);
// The same with the root's class given, for a form that reads its own description while it is made
// (its class need not be registered).
void ReadComponentText(const std::string& Text, TComponent& Root, const TClassInfo& RootClass);

// What the reader knows while it reads, for properties that refer to other things.
class TReader {
 public:
  TComponent& Root() const { return *FRoot; }
  const TClassInfo& RootClass() const { return *FRootClass; }
  // A reference to another component of the description, by name; set once all are read.
  void AddFixup(std::function<void(TComponent* Found)> Apply, std::string Name);
  // The line being read, which later errors about it name.
  void SetLine(int Line) { FLine = Line; }
  // Runs Action once every component is read, before the loaded notifications; lower Order first.
  void Defer(int64_t Order, std::function<void()> Action);

 private:
  friend void ReadComponentText(const std::string& Text, TComponent& Root, const TClassInfo& RootClass);
  struct TFixup {
    std::function<void(TComponent*)> Apply;
    std::string Name;
    int Line;
  };
  TComponent* FRoot = nullptr;
  const TClassInfo* FRootClass = nullptr;
  int FLine = 0;
  std::vector<TFixup> FFixups;
  std::vector<std::pair<int64_t, std::function<void()>>> FDeferred;
};

// ---------------------------------------------------------------------------------------------------
// Table entries for the common kinds of property. Each takes the read and the write method of the
// class; Default, when given, is the value that is not written.

namespace streaming {

[[noreturn]] void BadValue(const std::string& Property, const std::string& Expected, const TStreamValue& Got);
int64_t ReadInteger(const std::string& Property, const TStreamValue& V, int64_t Min, int64_t Max);
bool ReadBool(const std::string& Property, const TStreamValue& V);
int ReadEnum(const std::string& Property, const TStreamValue& V, std::span<const char* const> Names);
uint64_t ReadSetBits(const std::string& Property, const TStreamValue& V, std::span<const char* const> Names);
std::string ReadString(const std::string& Property, const TStreamValue& V);
int32_t ReadColor(const std::string& Property, const TStreamValue& V);
TStreamValue ColorValue(int32_t Color);
TStreamValue SetValue(uint64_t Bits, std::span<const char* const> Names);

template <class T>
const T& As(const TComponent& C) {
  return dynamic_cast<const T&>(C);
}
template <class T>
T& As(TComponent& C) {
  return dynamic_cast<T&>(C);
}

}  // namespace streaming

// An enumeration's names, written as value/name pairs and checked while compiling: every value from
// the first to the last is named exactly once. Read and written by value, as a span of names.
template <class E>
struct TEnumName {
  E Value;
  const char* Name;
};

template <class E, size_t N>
struct TEnumNames {
  std::array<const char*, N> ByValue{};
  operator std::span<const char* const>() const { return ByValue; }
};

template <class E, size_t N>
consteval TEnumNames<E, N> EnumNames(E Last, const TEnumName<E> (&Pairs)[N]) {
  if (static_cast<size_t>(Last) + 1 != N) throw "the names do not cover the enumeration up to its last value";
  TEnumNames<E, N> out{};
  for (const TEnumName<E>& p : Pairs) {
    const auto i = static_cast<size_t>(p.Value);
    if (i >= N || out.ByValue[i] != nullptr) throw "a value is named twice";
    out.ByValue[i] = p.Name;
  }
  return out;
}

template <class T>
using TStoredTest = std::type_identity_t<std::function<bool(const T&)>>;
template <class V>
using TDefault = std::type_identity_t<std::optional<V>>;

template <class T, class TValue, class S>
TPropertyInfo IntProperty(const char* Name, TValue (T::*Get)() const, void (S::*Set)(TValue),
                          TDefault<TValue> Default = {}, TStoredTest<T> Stored = {}) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if ((Default && (o.*Get)() == *Default) || (Stored && !Stored(o))) return std::nullopt;
            return TStreamValue::Integer(static_cast<int64_t>((o.*Get)()));
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            (streaming::As<T>(C).*Set)(static_cast<TValue>(streaming::ReadInteger(
                Name, V, std::numeric_limits<TValue>::min(), std::numeric_limits<TValue>::max())));
          }};
}

template <class T, class S>
TPropertyInfo BoolProperty(const char* Name, bool (T::*Get)() const, void (S::*Set)(bool),
                           TDefault<bool> Default = {}, TStoredTest<T> Stored = {}) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if ((Default && (o.*Get)() == *Default) || (Stored && !Stored(o))) return std::nullopt;
            return TStreamValue::Ident((o.*Get)() ? "True" : "False");
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            (streaming::As<T>(C).*Set)(streaming::ReadBool(Name, V));
          }};
}

template <class T, class E, class S>
TPropertyInfo EnumProperty(const char* Name, std::span<const char* const> Names, E (T::*Get)() const,
                           void (S::*Set)(E), TDefault<E> Default = {}, TStoredTest<T> Stored = {}) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if ((Default && (o.*Get)() == *Default) || (Stored && !Stored(o))) return std::nullopt;
            return TStreamValue::Ident(Names[static_cast<size_t>((o.*Get)())]);
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            (streaming::As<T>(C).*Set)(static_cast<E>(streaming::ReadEnum(Name, V, Names)));
          }};
}

template <class T, class E, class S>
TPropertyInfo SetProperty(const char* Name, std::span<const char* const> Names, Set<E> (T::*Get)() const,
                          void (S::*Write)(Set<E>), TDefault<Set<E>> Default = {}) {
  const auto bits = [Names](Set<E> s) {
    uint64_t b = 0;
    for (size_t i = 0; i < Names.size(); ++i)
      if (s.Contains(static_cast<E>(i))) b |= uint64_t{1} << i;
    return b;
  };
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if (Default && (o.*Get)() == *Default) return std::nullopt;
            return streaming::SetValue(bits((o.*Get)()), Names);
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            const uint64_t b = streaming::ReadSetBits(Name, V, Names);
            Set<E> s;
            for (size_t i = 0; i < Names.size(); ++i)
              if (b & (uint64_t{1} << i)) s.Include(static_cast<E>(i));
            (streaming::As<T>(C).*Write)(s);
          }};
}

// An empty string is the default unless Always.
template <class T, class S>
TPropertyInfo StringProperty(const char* Name, const std::string& (T::*Get)() const,
                             void (S::*Set)(const std::string&), bool Always = false) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if (!Always && (o.*Get)().empty()) return std::nullopt;
            return TStreamValue::String((o.*Get)());
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            (streaming::As<T>(C).*Set)(streaming::ReadString(Name, V));
          }};
}

template <class T, class S>
TPropertyInfo ColorProperty(const char* Name, int32_t (T::*Get)() const, void (S::*Set)(int32_t),
                            TDefault<int32_t> Default = {}) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if (Default && (o.*Get)() == *Default) return std::nullopt;
            return streaming::ColorValue((o.*Get)());
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            (streaming::As<T>(C).*Set)(streaming::ReadColor(Name, V));
          }};
}

// An integer reached through functions, for the parts of object properties ("Margins.Left").
template <class T>
TPropertyInfo IntPropertyOf(const char* Name, std::function<int(const T&)> Get, std::function<void(T&, int)> Set,
                            std::optional<int> Default = {}, TStoredTest<T> Stored = {}) {
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const T& o = streaming::As<T>(C);
            if ((Default && Get(o) == *Default) || (Stored && !Stored(o))) return std::nullopt;
            return TStreamValue::Integer(Get(o));
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            Set(streaming::As<T>(C), static_cast<int>(streaming::ReadInteger(Name, V, INT32_MIN, INT32_MAX)));
          }};
}

// A TNotifyEvent field bound to a method of the root form, written as the method's name.
TPropertyInfo NotifyEventProperty(const char* Name, std::function<TNotifyEvent*(TComponent&)> Field);

// A component class with the table of its parent class followed by its own entries.
template <class T>
TClassInfo ClassInfoOf(const char* Name, const TClassInfo* Parent, std::vector<TPropertyInfo> Own,
                       bool Creatable = true) {
  TClassInfo info{Name, std::type_index(typeid(T)), nullptr, {}, {}, {}, {}, {}};
  if constexpr (std::is_constructible_v<T, TComponent*>)
    if (Creatable) info.Create = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  if (Parent) {
    info.Properties = Parent->Properties;
    info.Methods = Parent->Methods;
    info.Children = Parent->Children;
    info.AddChild = Parent->AddChild;
    info.Contained = Parent->Contained;
  }
  for (auto& p : Own) info.Properties.push_back(std::move(p));
  return info;
}

