// Writing a component and what it owns as a form description.
#include "platform/system/Utf8.h"
#include "platform/ui/core/Controls.h"
#include "platform/ui/streaming/Streaming.h"


namespace {

// Printable ASCII stays inside quotes; everything else is written as #code point, so the text is
// plain ASCII whatever the strings hold.
std::string QuoteString(const std::string& S) {
  if (S.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < S.size();) {
    const char32_t cp = NextCodePoint(S, i);
    if (cp >= 0x20 && cp < 0x7F) {
      if (!quoted) out += '\'';
      quoted = true;
      out += static_cast<char>(cp);
      if (cp == '\'') out += '\'';
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#' + std::to_string(static_cast<uint32_t>(cp));
    }
  }
  if (quoted) out += '\'';
  return out;
}

constexpr size_t kHexPerLine = 64;

void WriteValue(std::string& Out, const TStreamValue& V, const std::string& Indent) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  switch (V.Kind) {
    case TStreamValue::TKind::Integer:
      if (V.Text == "$") {
        std::string h(8, '0');
        auto u = static_cast<uint32_t>(V.Int);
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
std::vector<const TComponent*> ChildrenOf(const TComponent& C, const TComponent& Root, const TClassInfo& Info) {
  std::vector<const TComponent*> out;
  if (&C == &Root)
    for (int i = 0; i < Root.ComponentCount(); ++i) {
      const TComponent* c = Root.Components(i);
      const auto* control = dynamic_cast<const TControl*>(c);
      const TClassInfo* info = FindClassInfo(typeid(*c));
      // What lies inside another component is written there.
      if (info && info->Contained && info->Contained(*c)) continue;
      if (control == nullptr || control->Parent() == nullptr) out.push_back(c);
    }
  // The parts of a component that is no control (the items of a menu), whoever owns them.
  if (Info.Children)
    for (const TComponent* c : Info.Children(C)) out.push_back(c);
  if (const auto* w = dynamic_cast<const TWinControl*>(&C))
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->Controls(i)->Owner() == &Root) out.push_back(w->Controls(i));
  return out;
}

void WriteObject(std::string& Out, const TComponent& C, const TComponent& Root, const std::string& Indent) {
  const TClassInfo* info = FindClassInfo(typeid(C));
  if (info == nullptr)
    throw EInvalidOperation("The class of component \"" + C.Name() + "\" is not registered for form descriptions.");
  Out += Indent + "object " + (C.Name().empty() ? "" : C.Name() + ": ") + info->Name + "\n";
  const std::string inner = Indent + "  ";
  for (const TPropertyInfo& p : info->Properties)
    if (const auto v = p.Write(C)) {
      Out += inner + p.Name + " = ";
      WriteValue(Out, *v, inner);
      Out += '\n';
    }
  for (const TComponent* child : ChildrenOf(C, Root, *info)) WriteObject(Out, *child, Root, inner);
  Out += Indent + "end\n";
}

}  // namespace

std::string WriteComponentText(const TComponent& Root) {
  std::string out;
  WriteObject(out, Root, Root, "");
  return out;
}

