// Reading a form description into its root component.
#include <algorithm>

#include "platform/ui/core/Controls.h"
#include "platform/ui/streaming/Lexer.h"
#include "platform/ui/streaming/Streaming.h"

namespace {

using streaming::TParser;
using streaming::TTok;
using streaming::TToken;

// The root is read at depth 0, so 32 levels may be nested below it and the 33rd is refused. The
// limit keeps the recursion of ReadObject bounded whatever the text holds.
constexpr int kMaxDepth = 32;

struct TReadState {
  TParser& P;
  TReader& R;
  std::vector<TComponent*> Created;  // in the order read
};

// Leaves the parser on the first token after the value. The token's contents go into v before
// P.Next(), because t refers to the parser's current token.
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
          // The comma is asked for only from the second member on, so [] is an empty set, while a
          // comma right before the bracket fails for want of a member.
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

// Target is set for the root alone, which exists already and is only checked against its class.
// For nested objects it is null, and the component is created with the root as owner, whatever
// Container is.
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
    // Recorded at once, before any step that can throw, so that a later failure still finds the
    // component and deletes it.
    S.Created.push_back(c);
    c->SetLoading(true);
    if (auto* control = dynamic_cast<TControl*>(c)) {
      auto* parent = dynamic_cast<TWinControl*>(Container);
      if (parent == nullptr)
        P.Fail("\"" + className + "\" is a control and needs a windowed control around it.", headerLine);
      control->SetParent(parent);
    } else if (const TClassInfo* outer = FindClassInfo(typeid(*Container)); outer && outer->AddChild) {
      // Reached for a component that is no control, when the class of its container has an
      // AddChild. Without one the component simply stays owned by the root. A refusal is reported
      // at the line of the object's header.
      try {
        outer->AddChild(*Container, *c);
      } catch (const Exception& e) {
        P.Fail(e.Message(), headerLine);
      }
    }
  }
  if (!name.empty()) c->SetName(name);

  for (;;) {
    if (P.IsIdent("end")) {
      P.Next();
      return;
    }
    if (P.IsIdent("object")) {
      ReadObject(S, nullptr, c, Depth + 1);
      continue;
    }
    if (P.Token().Kind == TTok::End)
      P.Fail("the description ends inside \"" + (name.empty() ? className : name) + "\"; \"end\" is missing.");
    // Kept because the parser stands on the next token, perhaps lines further on, once the value
    // is parsed.
    const int line = P.Line();
    const std::string prop = P.ExpectIdent("a property name or \"end\"");
    P.ExpectSymbol('=', "after \"" + prop + "\"");
    const TStreamValue value = ParseValue(P);
    const TPropertyInfo* pi = info->FindProperty(prop);
    if (pi == nullptr) P.Fail(info->Name + " has no property \"" + prop + "\".", line);
    try {
      S.R.SetLine(line);
      pi->Read(*c, value, S.R);
    } catch (const EReadError& e) {
      throw EReadError("Line " + IntToStr(line) + ": " + e.Message());
    } catch (const Exception& e) {
      throw EReadError("Line " + IntToStr(line) + ": \"" + prop + "\": " + e.Message());
    }
  }
}

}  // namespace

void ReadComponentText(const std::string& Text, TComponent& Root) {
  const TClassInfo* rootClass = FindClassInfo(typeid(Root));
  if (rootClass == nullptr) throw EReadError("The class of the component read into is not registered.");
  ReadComponentText(Text, Root, *rootClass);
}

// Takes the root's table from the caller, so the root's own class need not be in the registry. The
// overload above looks it up by the root's dynamic type.
void ReadComponentText(const std::string& Text, TComponent& Root, const TClassInfo& RootClass) {
  TParser parser(Text);
  TReader reader;
  reader.FRoot = &Root;
  reader.FRootClass = &RootClass;
  TReadState state{parser, reader, {}};
  Root.SetLoading(true);
  try {
    ReadObject(state, &Root, nullptr, 0);
    if (parser.Token().Kind != TTok::End) parser.Fail("more text after the last \"end\": " + parser.Found() + ".");
    // Names are resolved only now, so a property may name a component that comes later in the
    // text. The root itself may be named too.
    for (auto& f : reader.FFixups) {
      TComponent* found = Root.Name() == f.Name ? &Root : nullptr;
      for (int i = 0; found == nullptr && i < Root.ComponentCount(); ++i)
        if (Root.Components(i)->Name() == f.Name) found = Root.Components(i);
      if (found == nullptr)
        throw EReadError("Line " + IntToStr(f.Line) + ": no component is named \"" + f.Name + "\".");
      f.Apply(found);
    }
    std::stable_sort(reader.FDeferred.begin(), reader.FDeferred.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Runs after the fixups, so a deferred action finds the references between components already
    // set.
    for (auto& d : reader.FDeferred) d.second();
  } catch (...) {
    // Backwards, so that nested components go before the ones around them, which were created
    // first.
    for (auto it = state.Created.rbegin(); it != state.Created.rend(); ++it) delete *it;
    Root.SetLoading(false);
    throw;
  }
  // Loaded is called while the component still counts as loading, first for the root, then for the
  // others in the order read.
  Root.Loaded();
  Root.SetLoading(false);
  for (TComponent* c : state.Created) {
    c->Loaded();
    c->SetLoading(false);
  }
}
