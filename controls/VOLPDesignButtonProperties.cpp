// The button's published properties, in the order the button publishes them, for form descriptions.
#include "controls/VOLPDesignButton.h"
#include "platform/graphics/BmpEncoder.h"
#include "platform/ui/streaming/PublishedProperties.h"

namespace {

// Pairs each scheme with its own identifier as text, for the ColorScheme entry below. Being
// constexpr, the table is finished at compile time, so it is ready even when ClassInfo is first
// called while other static objects are still being set up.
constexpr auto kColorSchemeNames = EnumNames<TColorScheme>(
    csCustom, {{csNeoDesert, "csNeoDesert"}, {csNeoSky, "csNeoSky"},       {csNeoGrass, "csNeoGrass"},
               {csNeoSilver, "csNeoSilver"}, {csNeoRose, "csNeoRose"},     {csNeoSun, "csNeoSun"},
               {csDesert, "csDesert"},       {csGrass, "csGrass"},         {csSky, "csSky"},
               {csSun, "csSun"},             {csRose, "csRose"},           {csSilver, "csSilver"},
               {csCustom, "csCustom"}});
// The same kind of table for the Layout entry. A name here is what stands for the value in text,
// so renaming one changes which text matches it.
constexpr auto kLayoutNames = EnumNames<TButtonLayout>(blGlyphBottom, {{blGlyphLeft, "blGlyphLeft"},
                                                                       {blGlyphRight, "blGlyphRight"},
                                                                       {blGlyphTop, "blGlyphTop"},
                                                                       {blGlyphBottom, "blGlyphBottom"}});

using B = TVOLPDesignButton;

// Built by hand because a picture needs its own conversion in both directions. The first lambda
// turns the button's glyph into a binary value, the second turns such a value back into a glyph;
// neither captures anything, so the component always comes in as an argument.
TPropertyInfo GlyphProperty() {
  return {"Glyph.Data",
          [](const TComponent& C) -> std::optional<TStreamValue> {
            // This getter returns a value on every path, never an empty optional.
            const TBitmap* g = streaming::As<B>(C).Glyph();
            return TStreamValue::Binary(EncodeBmp(g->Bits(), g->Width(), g->Height()));
          },
          [](TComponent& C, const TStreamValue& V, TReader&) {
            // Tested before V.Text is read, because the bytes of a binary value arrive in that
            // same field and other kinds must not be decoded as a picture.
            if (V.Kind != TStreamValue::TKind::Binary) streaming::BadValue("Glyph.Data", "binary data", V);
            B& b = streaming::As<B>(C);
            // No bytes means no picture: the glyph is cleared and the decoder is not run on empty
            // data.
            if (V.Text.empty()) return b.SetGlyph(nullptr);
            TBitmap picture;
            // Decoding goes into a local bitmap first, so a load that throws leaves the button's
            // glyph as it was.
            picture.LoadFromBytes(V.Text);
            // The address is that of a local which ends with this lambda, so SetGlyph must not
            // hold on to the pointer itself.
            b.SetGlyph(&picture);
          }};
}

}  // namespace

// The description is built once, on the first call, inside a function-local static; the language
// makes that step safe when several threads arrive together. Later calls return a reference to the
// same object, which lives until the program ends.
const TClassInfo& TVOLPDesignButton::ClassInfo() {
  static const TClassInfo info = [] {
    namespace pub = published;
    // The order of this vector is the published order, so a new property has to go in at its
    // place. Four groups of six colours and ColorFocusRect make 25 entries ahead of ColorScheme.
    // The braces end at Caption because the next step adds a whole range, which an initializer
    // list cannot splice in.
    std::vector<TPropertyInfo> p = {
        ColorProperty("ColorFace", &B::ColorFace, &B::SetColorFace),
        ColorProperty("ColorGrad", &B::ColorGrad, &B::SetColorGrad),
        ColorProperty("ColorDark", &B::ColorDark, &B::SetColorDark),
        ColorProperty("ColorLight", &B::ColorLight, &B::SetColorLight),
        ColorProperty("ColorBorder", &B::ColorBorder, &B::SetColorBorder),
        ColorProperty("ColorText", &B::ColorText, &B::SetColorText),
        ColorProperty("OverColorFace", &B::OverColorFace, &B::SetOverColorFace),
        ColorProperty("OverColorGrad", &B::OverColorGrad, &B::SetOverColorGrad),
        ColorProperty("OverColorDark", &B::OverColorDark, &B::SetOverColorDark),
        ColorProperty("OverColorLight", &B::OverColorLight, &B::SetOverColorLight),
        ColorProperty("OverColorBorder", &B::OverColorBorder, &B::SetOverColorBorder),
        ColorProperty("OverColorText", &B::OverColorText, &B::SetOverColorText),
        ColorProperty("DownColorFace", &B::DownColorFace, &B::SetDownColorFace),
        ColorProperty("DownColorGrad", &B::DownColorGrad, &B::SetDownColorGrad),
        ColorProperty("DownColorDark", &B::DownColorDark, &B::SetDownColorDark),
        ColorProperty("DownColorLight", &B::DownColorLight, &B::SetDownColorLight),
        ColorProperty("DownColorBorder", &B::DownColorBorder, &B::SetDownColorBorder),
        ColorProperty("DownColorText", &B::DownColorText, &B::SetDownColorText),
        ColorProperty("DisabledColorFace", &B::DisabledColorFace, &B::SetDisabledColorFace),
        ColorProperty("DisabledColorGrad", &B::DisabledColorGrad, &B::SetDisabledColorGrad),
        ColorProperty("DisabledColorDark", &B::DisabledColorDark, &B::SetDisabledColorDark),
        ColorProperty("DisabledColorLight", &B::DisabledColorLight, &B::SetDisabledColorLight),
        ColorProperty("DisabledColorBorder", &B::DisabledColorBorder, &B::SetDisabledColorBorder),
        ColorProperty("DisabledColorText", &B::DisabledColorText, &B::SetDisabledColorText),
        ColorProperty("ColorFocusRect", &B::ColorFocusRect, &B::SetColorFocusRect),
        EnumProperty("ColorScheme", kColorSchemeNames, &B::ColorScheme, &B::SetColorScheme),
        BoolProperty("Ctl3D", &B::Ctl3D, &B::SetCtl3D),
        EnumProperty("Layout", kLayoutNames, &B::Layout, &B::SetLayout),
        GlyphProperty(),
        IntProperty("Spacing", &B::Spacing, &B::SetSpacing),
        BoolProperty("TransparentGlyph", &B::TransparentGlyph, &B::SetTransparentGlyph),
        BoolProperty("Gradient", &B::Gradient, &B::SetGradient),
        BoolProperty("HotTrack", &B::HotTrack, &B::SetHotTrack),
        pub::Action(),
        pub::Align(),
        pub::Anchors(),
        pub::BiDiMode(),
        BoolProperty("Cancel", &B::Cancel, &B::SetCancel, false),
        pub::Caption(),
    };
    // Constraints() yields several entries, so they are moved in one by one at this place in the
    // order. The temporary it returns lives until the loop ends.
    for (auto& c : pub::Constraints()) p.push_back(std::move(c));
    p.push_back(BoolProperty("Default", &B::Default, &B::SetDefault, false));
    p.push_back(pub::DragCursor());
    p.push_back(pub::DragKind());
    p.push_back(pub::DragMode());
    p.push_back(pub::Enabled());
    // Spliced in like the constraints, between Enabled and ModalResult.
    for (auto& f : pub::Font()) p.push_back(std::move(f));
    p.push_back(IntProperty("ModalResult", &B::ModalResult, &B::SetModalResult, TModalResult{0}));
    p.push_back(pub::ParentBiDiMode());
    p.push_back(pub::ParentFont());
    p.push_back(pub::ParentShowHint());
    p.push_back(pub::PopupMenu());
    p.push_back(pub::ShowHint());
    p.push_back(pub::TabOrder());
    p.push_back(pub::TabStop(true));
    p.push_back(pub::Visible());
    p.push_back(pub::OnClick());
    p.push_back(pub::OnEnter());
    p.push_back(pub::OnExit());
    // Calling ControlClassInfo() here finishes the parent's description before this one. Its
    // address is kept for the link to the parent, so it must refer to an object that outlives this
    // call. The vector is moved because nothing reads it afterwards.
    return ClassInfoOf<B>("TVOLPDesignButton", &ControlClassInfo(), std::move(p));
  }();
  return info;
}
