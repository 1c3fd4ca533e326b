/*
 * Builds the tables that say which properties of forms, controls and actions a form description
 * can hold. An entry pairs a getter, which gives a stream value or nothing where the property is
 * left out, with a setter that takes the value read. References to other components are resolved
 * through the reader's fixups and tab orders through its deferred actions, since both depend on
 * components that may not be there yet. The functions in published hand out entries from which
 * class tables are put together, and the class infos at the end link to their parent's info by
 * address.
 */
#include "platform/ui/streaming/PublishedProperties.h"

#include "platform/ui/core/ActnList.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/core/ContextMenu.h"

namespace {

// The strings are the words of the description itself, so changing one changes what can be read.
// In this table and the ones below, the enumerator passed first is also the last in the list.
constexpr auto kAlignNames = EnumNames<TAlign>(alCustom, {{alNone, "alNone"},
                                                         {alTop, "alTop"},
                                                         {alBottom, "alBottom"},
                                                         {alLeft, "alLeft"},
                                                         {alRight, "alRight"},
                                                         {alClient, "alClient"},
                                                         {alCustom, "alCustom"}});
constexpr auto kAnchorNames =
    EnumNames<TAnchorKind>(akBottom, {{akLeft, "akLeft"}, {akTop, "akTop"}, {akRight, "akRight"}, {akBottom, "akBottom"}});
constexpr auto kBiDiModeNames = EnumNames<TBiDiMode>(bdRightToLeftReadingOnly,
                                                     {{bdLeftToRight, "bdLeftToRight"},
                                                      {bdRightToLeft, "bdRightToLeft"},
                                                      {bdRightToLeftNoAlign, "bdRightToLeftNoAlign"},
                                                      {bdRightToLeftReadingOnly, "bdRightToLeftReadingOnly"}});
constexpr auto kDragKindNames = EnumNames<TDragKind>(dkDock, {{dkDrag, "dkDrag"}, {dkDock, "dkDock"}});
constexpr auto kDragModeNames = EnumNames<TDragMode>(dmAutomatic, {{dmManual, "dmManual"}, {dmAutomatic, "dmAutomatic"}});
constexpr auto kHelpTypeNames = EnumNames<THelpType>(htContext, {{htKeyword, "htKeyword"}, {htContext, "htContext"}});
constexpr auto kFontStyleNames = EnumNames<TFontStyle>(
    fsStrikeOut, {{fsBold, "fsBold"}, {fsItalic, "fsItalic"}, {fsUnderline, "fsUnderline"}, {fsStrikeOut, "fsStrikeOut"}});

// Cursor and DragCursor: a cursor's name, or its number where it has none.
TPropertyInfo CursorPropertyOf(const char* Name, TCursor (TControl::*Get)() const, void (TControl::*Set)(TCursor),
                               TCursor Default) {
  // The lambdas copy Name as a bare pointer, so it must outlive the entry, as a string literal
  // does. The two member pointers let Cursor and DragCursor share this code.
  return {Name,
          [=](const TComponent& C) -> std::optional<TStreamValue> {
            const TCursor cursor = (streaming::As<TControl>(C).*Get)();
            // The default is left out of the description. Any other cursor is written by name if
            // FindCursor knows it, else as its number.
            if (cursor == Default) return std::nullopt;
            if (const TCursorInfo* n = FindCursor(cursor)) return TStreamValue::Ident(n->Name);
            return TStreamValue::Integer(cursor);
          },
          [=](TComponent& C, const TStreamValue& V, TReader&) {
            TControl& control = streaming::As<TControl>(C);
            if (V.Kind == TStreamValue::TKind::Ident) {
              // A known name sets the cursor and ends here; an unknown one goes to BadValue.
              // Values that are not identifiers go through ReadInteger below, limited to the
              // 16-bit signed range.
              if (const TCursorInfo* n = FindCursor(V.Text.c_str())) return (control.*Set)(n->Cursor);
              streaming::BadValue(Name, "a cursor name or number", V);
            }
            (control.*Set)(static_cast<TCursor>(streaming::ReadInteger(Name, V, INT16_MIN, INT16_MAX)));
          }};
}

TPropertyInfo CursorProperty() { return CursorPropertyOf("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault); }

// Joins two steps into one getter on the control: with Margins and Left, the result calls
// C.Margins()->Left(). The parameter type asks for the const overload of the part's accessor.
template <class TPart>
std::function<int(const TControl&)> Get(const TPart* (TControl::*Part)() const, int (TPart::*Field)() const) {
  return [=](const TControl& C) { return ((C.*Part)()->*Field)(); };
}
// The writing counterpart of Get. It takes the accessor that is not const, so a part used with
// both needs the two overloads.
template <class TPart>
std::function<void(TControl&, int)> Put(TPart* (TControl::*Part)(), void (TPart::*Field)(int)) {
  return [=](TControl& C, int V) { ((C.*Part)()->*Field)(V); };
}

// Turns one side of the margins into an ordinary integer property of the control, with
// TMargins::kDefault as its default.
TPropertyInfo MarginProperty(const char* Name, int (TMargins::*Field)() const, void (TMargins::*Set)(int)) {
  return IntPropertyOf<TControl>(Name, Get<TMargins>(&TControl::Margins, Field), Put<TMargins>(&TControl::Margins, Set),
                                 TMargins::kDefault);
}

// Same scheme as MarginProperty, but for the size limits, whose default is 0.
TPropertyInfo ConstraintProperty(const char* Name, int (TSizeConstraints::*Field)() const,
                                 void (TSizeConstraints::*Set)(int)) {
  return IntPropertyOf<TControl>(Name, Get<TSizeConstraints>(&TControl::Constraints, Field),
                                 Put<TSizeConstraints>(&TControl::Constraints, Set), 0);
}

// Gives the address of the handler inside the control, so that one accessor serves for reading and
// for assigning. The pointer is good only as long as the control lives.
TNotifyEvent* ControlEvent(TComponent& C, TNotifyEvent TControl::*Field) { return &(streaming::As<TControl>(C).*Field); }
TNotifyEvent* WinControlEvent(TComponent& C, TNotifyEvent TWinControl::*Field) {
  return &(streaming::As<TWinControl>(C).*Field);
}

}  // namespace

namespace {

// What TControl adds to TComponent's table.
std::vector<TPropertyInfo> ControlOwn() {
  // A dotted name such as "Margins.Left" is one flat entry: the lexer keeps it in one token and
  // FindProperty compares names whole. The position and size entries are given no default, unlike
  // AlignWithMargins or the margins.
  return {
      BoolProperty("AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins, false),
      IntProperty("Left", &TControl::Left, &TControl::SetLeft),
      IntProperty("Top", &TControl::Top, &TControl::SetTop),
      IntProperty("Width", &TControl::Width, &TControl::SetWidth),
      IntProperty("Height", &TControl::Height, &TControl::SetHeight),
      CursorProperty(),
      StringProperty("Hint", &TControl::Hint, &TControl::SetHint),
      EnumProperty("HelpType", kHelpTypeNames, &TControl::HelpType, &TControl::SetHelpType, htContext),
      StringProperty("HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword),
      IntProperty("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, THelpContext{0}),
      MarginProperty("Margins.Left", &TMargins::Left, &TMargins::SetLeft),
      MarginProperty("Margins.Top", &TMargins::Top, &TMargins::SetTop),
      MarginProperty("Margins.Right", &TMargins::Right, &TMargins::SetRight),
      MarginProperty("Margins.Bottom", &TMargins::Bottom, &TMargins::SetBottom),
  };
}

}  // namespace

namespace published {

// Stored as the action's name, not its contents, and turned back into a pointer by a fixup when
// reading.
TPropertyInfo Action() {
  return {"Action",
          [](const TComponent& C) -> std::optional<TStreamValue> {
            const TBasicAction* a = streaming::As<TControl>(C).Action();
            // An action without a name could not be found again when reading, so it is left out
            // just like no action at all.
            if (a == nullptr || a->Name().empty()) return std::nullopt;
            return TStreamValue::Ident(a->Name());
          },
          [](TComponent& C, const TStreamValue& V, TReader& R) {
            if (V.Kind != TStreamValue::TKind::Ident) streaming::BadValue("Action", "the name of an action", V);
            const std::string name = V.Text;
            // The action may come later in the description than the control that names it, so only
            // the name is noted now. It is copied because V need not last until the fixup runs; C
            // is held by reference, so the control has to.
            R.AddFixup(
                [&C, name](TComponent* Found) {
                  // The cast gives null for a component of another class, and for null itself, so
                  // both end in the same error.
                  auto* action = dynamic_cast<TBasicAction*>(Found);
                  if (action == nullptr) throw EReadError("\"Action\" names \"" + name + "\", which is no action.");
                  // A click handler of its own, read before the action was found, stays.
                  TControl& control = streaming::As<TControl>(C);
                  const TNotifyEvent own = control.OnClick;
                  control.SetAction(action);
                  if (own) control.OnClick = own;
                },
                name);
          }};
}

TPropertyInfo Align() { return EnumProperty("Align", kAlignNames, &TControl::Align, &TControl::SetAlign, alNone); }

// The default is left and top together, so a control anchored to the left alone differs from it.
TPropertyInfo Anchors() {
  return SetProperty("Anchors", kAnchorNames, &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop});
}

// There is no fixed default. The condition goes by the parent flag instead: the mode is the
// control's own matter only while ParentBiDiMode is off.
TPropertyInfo BiDiMode() {
  return EnumProperty("BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode,
                      std::nullopt, [](const TControl& C) { return !C.ParentBiDiMode(); });
}

TPropertyInfo Caption() { return StringProperty("Caption", &TControl::Caption, &TControl::SetCaption); }

// Gives several entries at once, for the caller to append to its own table, as FormClassInfo does.
std::vector<TPropertyInfo> Constraints() {
  return {
      ConstraintProperty("Constraints.MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight),
      ConstraintProperty("Constraints.MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth),
      ConstraintProperty("Constraints.MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight),
      ConstraintProperty("Constraints.MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth),
  };
}

TPropertyInfo DockSite() { return BoolProperty("DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite, false); }

// The default here is crDrag, not crDefault. A control whose drag cursor is crDefault therefore
// has it written out.
TPropertyInfo DragCursor() {
  return CursorPropertyOf("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
}

TPropertyInfo DragKind() {
  return EnumProperty("DragKind", kDragKindNames, &TControl::DragKind, &TControl::SetDragKind, dkDrag);
}

TPropertyInfo DragMode() {
  return EnumProperty("DragMode", kDragModeNames, &TControl::DragMode, &TControl::SetDragMode, dmManual);
}

TPropertyInfo Enabled() { return BoolProperty("Enabled", &TControl::Enabled, &TControl::SetEnabled, true); }

// The font as one entry for each of its parts. Always affects writing alone: with it the parts are
// written whatever ParentFont says, without it only for a control that does not take its parent's
// font. Reading is the same either way.
std::vector<TPropertyInfo> Font(bool Always) {
  const auto stored = [Always](const TComponent& C) {
    return Always || !streaming::As<TControl>(C).ParentFont();
  };
  const auto font = [](TComponent& C) { return streaming::As<TControl>(C).Font(); };
  // Getters are handed a const component, but Font is called here on a control that is not const.
  // The getters below must therefore keep to reading through this pointer.
  const auto cfont = [](const TComponent& C) { return const_cast<TControl&>(streaming::As<TControl>(C)).Font(); };
  // Wraps a plain pair of functions into an entry, so the test for being stored stands in one
  // place. The reader is dropped because no part of a font refers to another component. Everything
  // is captured by value, since the entries live on after this call.
  const auto entry = [stored](const char* Name, std::function<TStreamValue(const TComponent&)> Write,
                              std::function<void(TComponent&, const TStreamValue&)> Read) {
    return TPropertyInfo{Name,
                         [=](const TComponent& C) -> std::optional<TStreamValue> {
                           if (!stored(C)) return std::nullopt;
                           return Write(C);
                         },
                         [=](TComponent& C, const TStreamValue& V, TReader&) { Read(C, V); }};
  };
  return {
      entry(
          "Font.Charset",
          [cfont](const TComponent& C) {
            // One character set has a name in the description and the others are numbers from 0 to
            // 255. The setter takes the name or a number, and an identifier other than that name
            // goes on to ReadInteger.
            const TFontCharset cs = cfont(C)->Charset();
            return cs == DEFAULT_CHARSET ? TStreamValue::Ident("DEFAULT_CHARSET") : TStreamValue::Integer(cs);
          },
          [font](TComponent& C, const TStreamValue& V) {
            if (V.Kind == TStreamValue::TKind::Ident && V.Text == "DEFAULT_CHARSET")
              return font(C)->SetCharset(DEFAULT_CHARSET);
            font(C)->SetCharset(static_cast<TFontCharset>(streaming::ReadInteger("Font.Charset", V, 0, 255)));
          }),
      entry(
          "Font.Color", [cfont](const TComponent& C) { return streaming::ColorValue(cfont(C)->Color()); },
          [font](TComponent& C, const TStreamValue& V) { font(C)->SetColor(streaming::ReadColor("Font.Color", V)); }),
      entry(
          "Font.Height", [cfont](const TComponent& C) { return TStreamValue::Integer(cfont(C)->Height()); },
          [font](TComponent& C, const TStreamValue& V) {
            // Heights may be negative as well as positive, so the range reaches both ways.
            font(C)->SetHeight(static_cast<int>(streaming::ReadInteger("Font.Height", V, -32768, 32767)));
          }),
      entry(
          "Font.Name", [cfont](const TComponent& C) { return TStreamValue::String(cfont(C)->Name()); },
          [font](TComponent& C, const TStreamValue& V) { font(C)->SetName(streaming::ReadString("Font.Name", V)); }),
      entry(
          "Font.Style",
          [cfont](const TComponent& C) {
            // Style number i becomes bit i: styles 0 and 2 together give 1 + 4 = 5. The bound 4 is
            // the number of names in kFontStyleNames, and this loop and the one in the setter must
            // grow with that table.
            uint64_t bits = 0;
            for (unsigned i = 0; i < 4; ++i)
              if (cfont(C)->Style().Contains(static_cast<TFontStyle>(i))) bits |= 1u << i;
            return streaming::SetValue(bits, kFontStyleNames);
          },
          [font](TComponent& C, const TStreamValue& V) {
            const uint64_t bits = streaming::ReadSetBits("Font.Style", V, kFontStyleNames);
            // Starts empty, so the set read replaces the font's styles as a whole: a style not
            // named in the description is switched off.
            TFontStyles s;
            for (unsigned i = 0; i < 4; ++i)
              if (bits & (1u << i)) s.Include(static_cast<TFontStyle>(i));
            font(C)->SetStyle(s);
          }),
  };
}

// True is the default, so it is the control with a reading direction of its own that stands out in
// a description. BiDiMode's condition looks at this same flag.
TPropertyInfo ParentBiDiMode() {
  return BoolProperty("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true);
}

TPropertyInfo ParentFont() { return BoolProperty("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true); }

TPropertyInfo ParentShowHint() {
  return BoolProperty("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true);
}

// Works as Action does: the menu's name is written, and the pointer is set by a fixup.
TPropertyInfo PopupMenu() {
  return {"PopupMenu",
          [](const TComponent& C) -> std::optional<TStreamValue> {
            const TCustomPopupMenu* m = streaming::As<TControl>(C).PopupMenu();
            // Without a name there is nothing to refer to the menu by, so it is left out.
            if (m == nullptr || m->Name().empty()) return std::nullopt;
            return TStreamValue::Ident(m->Name());
          },
          [](TComponent& C, const TStreamValue& V, TReader& R) {
            if (V.Kind != TStreamValue::TKind::Ident) streaming::BadValue("PopupMenu", "the name of a popup menu", V);
            const std::string name = V.Text;
            // The lambda keeps its own copy of the name, for the lookup's error message, and a
            // reference to the control, which must still exist when fixups are applied.
            R.AddFixup(
                [&C, name](TComponent* Found) {
                  auto* menu = dynamic_cast<TCustomPopupMenu*>(Found);
                  if (menu == nullptr)
                    throw EReadError("\"PopupMenu\" names \"" + name + "\", which is no popup menu.");
                  streaming::As<TControl>(C).SetPopupMenu(menu);
                },
                name);
          }};
}

// Like BiDiMode, this depends on the parent flag and not on a default. A form does not use this
// entry; its table has a plain one with the default false.
TPropertyInfo ShowHint() {
  return BoolProperty("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, std::nullopt,
                      [](const TControl& C) { return !C.ParentShowHint(); });
}

// Belongs to TWinControl, so only classes derived from it can have this entry in their table.
TPropertyInfo TabOrder() {
  return {"TabOrder",
          [](const TComponent& C) -> std::optional<TStreamValue> {
            const int order = streaming::As<TWinControl>(C).TabOrder();
            // -1 is left out when writing, yet the setter accepts it, as the lower end of its
            // range.
            if (order == -1) return std::nullopt;
            return TStreamValue::Integer(order);
          },
          [](TComponent& C, const TStreamValue& V, TReader& R) {
            // Set once the siblings exist, lowest first, so that each lands where it was.
            const auto order = static_cast<int>(streaming::ReadInteger("TabOrder", V, -1, INT32_MAX));
            // The number is used twice: as the key by which Defer sorts, and as the value set.
            // Siblings read with 2, 0 and 1 are thus set as 0, 1 and 2. The action holds a bare
            // pointer, so the control must live until it runs.
            auto* control = &streaming::As<TWinControl>(C);
            R.Defer(order, [control, order] { control->SetTabOrder(order); });
          }};
}

// The default is the caller's choice, because it differs between kinds of controls.
TPropertyInfo TabStop(bool Default) {
  return BoolProperty("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, Default);
}

TPropertyInfo Visible() { return BoolProperty("Visible", &TControl::Visible, &TControl::SetVisible, true); }

// The handler lies in TControl, so this entry suits any control; OnEnter and OnExit below lie in
// TWinControl and need a class derived from that.
TPropertyInfo OnClick() {
  return NotifyEventProperty("OnClick", [](TComponent& C) { return ControlEvent(C, &TControl::OnClick); });
}
TPropertyInfo OnEnter() {
  return NotifyEventProperty("OnEnter", [](TComponent& C) { return WinControlEvent(C, &TWinControl::OnEnter); });
}
TPropertyInfo OnExit() {
  return NotifyEventProperty("OnExit", [](TComponent& C) { return WinControlEvent(C, &TWinControl::OnExit); });
}

}  // namespace published

// The root of the chain, with no parent. It is built at the first call and stays at one address
// for the rest of the program, so the other infos can point to it.
const TClassInfo& ComponentClassInfo() {
  static const TClassInfo info = ClassInfoOf<TComponent>(
      "TComponent", nullptr, {IntProperty("Tag", &TComponent::Tag, &TComponent::SetTag, intptr_t{0})}, false);
  return info;
}

// Asking for the parent's info builds it first if needed, so the order in which these functions
// are first called does not matter.
const TClassInfo& ControlClassInfo() {
  static const TClassInfo info = ClassInfoOf<TControl>("TControl", &ComponentClassInfo(), ControlOwn(), false);
  return info;
}

// The parent is TComponent's info, not TControl's, so what a form takes from TControl has to be
// listed here again. That lets the table differ: it has ClientWidth and ClientHeight but no Width,
// Height or margins. A property added to ControlOwn does not reach forms by itself.
const TClassInfo& FormClassInfo() {
  static const TClassInfo info = [] {
    using namespace published;
    std::vector<TPropertyInfo> p = {
        IntProperty("Left", &TControl::Left, &TControl::SetLeft),
        IntProperty("Top", &TControl::Top, &TControl::SetTop),
        BiDiMode(),
        Caption(),
        IntProperty("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight),
        IntProperty("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth),
        ColorProperty("Color", &TControl::Color, &TControl::SetColor),
    };
    // The returned vector is a temporary that lives until the loop ends, so its entries can be
    // moved out.
    for (auto& c : Constraints()) p.push_back(std::move(c));
    p.push_back(CursorProperty());
    p.push_back(DockSite());
    // A form passes true, so its font parts are written even while ParentFont is set; the flag
    // itself has no entry in this table.
    for (auto& f : Font(true)) p.push_back(std::move(f));
    p.push_back(EnumProperty("HelpType", kHelpTypeNames, &TControl::HelpType, &TControl::SetHelpType, htContext));
    p.push_back(StringProperty("HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword));
    p.push_back(IntProperty("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, THelpContext{0}));
    p.push_back(StringProperty("Hint", &TControl::Hint, &TControl::SetHint));
    p.push_back(BoolProperty("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false));
    p.push_back(BoolProperty("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder));
    p.push_back(ParentBiDiMode());
    p.push_back(PopupMenu());
    // Here the default is a plain false, and ParentShowHint is not in the table.
    p.push_back(BoolProperty("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false));
    // Like ControlEvent, these give the address of the handler within the form, for reading and
    // assigning alike.
    p.push_back(NotifyEventProperty("OnCreate", [](TComponent& C) { return &streaming::As<TCustomForm>(C).OnCreate; }));
    p.push_back(NotifyEventProperty("OnClose", [](TComponent& C) { return &streaming::As<TCustomForm>(C).OnClose; }));
    p.push_back(IntProperty("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch));
    p.push_back(IntProperty("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight));
    return ClassInfoOf<TForm>("TForm", &ComponentClassInfo(), std::move(p), false);
  }();
  return info;
}

// Adds OnExecute to what TComponent has. The registry starts out with this info and the form's, so
// both are known without a call of RegisterClass.
const TClassInfo& ActionClassInfo() {
  static const TClassInfo info = ClassInfoOf<TBasicAction>(
      "TBasicAction", &ComponentClassInfo(),
      {NotifyEventProperty("OnExecute", [](TComponent& C) { return &streaming::As<TBasicAction>(C).OnExecute; })});
  return info;
}
