// A paint cycle that repaints only part of a button must leave exactly the pixels a paint of the whole
// button leaves there, in every look and layout, and nothing outside the part.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

namespace {

constexpr int kLeft = 8, kTop = 7, kW = 90, kH = 40;
constexpr uint32_t kUntouched = 0x00123456;

struct TLook {
  const char* What;
  TButtonVisualState State;
  bool Enabled;
};
const TLook kLooks[] = {
    {"normal", vsNormal, true},    {"hot", vsHot, true},           {"down", vsDown, true},
    {"disabled", vsNormal, false}, {"disabled hot", vsHot, false}, {"disabled down", vsDown, false},
};

// What the face shows besides glyph and caption.
struct TFace {
  const char* What;
  bool Gradient, Ctl3D, Focused;
};
const TFace kFaces[] = {{"gradient, 3D, focused", true, true, true}, {"flat", false, false, false}};

// Clip rectangles in the button's coordinates; several make one update region.
struct TClipCase {
  const char* What;
  std::vector<TRect> Rects;
};
const TClipCase kClips[] = {
    {"whole", {{0, 0, kW, kH}}},
    {"top-left pixel", {{0, 0, 1, 1}}},
    {"bottom-right pixel", {{kW - 1, kH - 1, kW, kH}}},
    {"top row", {{0, 0, kW, 1}}},
    {"left column", {{0, 0, 1, kH}}},
    {"right edges", {{kW - 2, 0, kW, kH}}},
    {"focus row", {{0, 3, kW, 4}}},
    {"through glyph and caption", {{10, 8, 50, 30}}},
    {"middle column", {{44, 0, 47, kH}}},
    {"over the top-left corner", {{-5, -5, 20, 10}}},
    {"over the bottom-right corner", {{80, 30, 100, 50}}},
    {"an L, as a covered button shows", {{0, 0, kW, 6}, {0, 6, 6, kH}}},
    {"two that fill most of their bounds", {{0, 0, kW, 20}, {0, 20, 45, kH}}},
    {"more rectangles than parts", {{0, 0, 1, 1}, {5, 4, 7, 5}, {11, 8, 12, 10}, {20, 12, 23, 13}, {29, 16, 30, 17},
                                    {38, 20, 40, 22}, {47, 24, 48, 25}, {56, 28, 59, 29}, {65, 32, 66, 35},
                                    {88, 38, 90, 40}}},
};

// A glyph whose pixels tell where they came from, with a plain top-left colour for the transparent key.
void MakeGlyph(TBitmap& g) {
  g.SetSize(24, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) g.Canvas()->SetPixel(x, y, (x + y) % 5 == 0 ? 0x00F0F0F0 : RGB(x * 9, y * 11, 0xA5));
}

class ButtonPartPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    app.App->CreateForm(form);
    b = new TProbeButton(nullptr);
    b->SetParent(form);
    b->SetBounds(kLeft, kTop, kW, kH);
    b->Font()->SetHeight(-10);
    TBitmap glyph;
    MakeGlyph(glyph);
    b->SetGlyph(&glyph);
    b->SetTransparentGlyph(true);
    b->SetSpacing(3);
    form->Show();
  }

  void Fill(uint32_t Pixel) {
    const TSurface s = form->BackSurface();
    for (int y = 0; y < s.Height; ++y) std::fill_n(s.Row(y), s.Width, Pixel);
  }
  uint32_t At(int X, int Y) const { return form->BackSurface().Row(kTop + Y)[kLeft + X]; }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TProbeButton* b = nullptr;
};

TEST_F(ButtonPartPaint, APartHoldsThePixelsOfAWholePaintAndNothingElseChanges) {
  const uint32_t erase = ColorToPixel(ColorToRGB(form->Color()));
  for (const TButtonLayout layout : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom})
    for (const char* caption : {"Demo", ""})
      for (const TFace& face : kFaces)
        for (const TLook& look : kLooks) {
          b->SetLayout(layout);
          b->SetCaption(caption);
          b->SetGradient(face.Gradient);
          b->SetCtl3D(face.Ctl3D);
          b->FFocused = face.Focused;
          b->FVisualState = look.State;
          b->SetEnabled(look.Enabled);
          app.App->ProcessMessages();  // what the changes above invalidated
          Fill(kUntouched);
          b->Paint();
          std::vector<uint32_t> whole;
          for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) whole.push_back(At(x, y));

          for (const TClipCase& clip : kClips) {
            TRegion update;  // in button coordinates
            for (const TRect& r : clip.Rects) {
              update.Include(r);
              form->InvalidateRect(r.Offset(kLeft, kTop));
            }
            Fill(kUntouched);
            form->PaintPending();
            int wrong = 0;
            std::ostringstream first;
            // The button and a ring around it, where the update may reach past it.
            for (int y = -6; y < kH + 6; ++y)
              for (int x = -6; x < kW + 6; ++x) {
                const bool inButton = x >= 0 && y >= 0 && x < kW && y < kH;
                const bool inUpdate = update.Contains({x, y});
                const uint32_t want = !inUpdate ? kUntouched : inButton ? whole[y * kW + x] : erase;
                if (At(x, y) != want && wrong++ == 0)
                  first << " first at (" << x << ", " << y << "): " << std::hex << At(x, y) << " not " << want;
              }
            EXPECT_EQ(wrong, 0) << "layout " << int{layout} << ", caption \"" << caption << "\", " << face.What << ", "
                                << look.What << ", clip " << clip.What << ":" << first.str();
          }
        }
}

TEST_F(ButtonPartPaint, ACoveredButtonPaintsOnlyWhatShowsOfIt) {
  // A second button over the right half; the update covers both.
  auto* cover = new TProbeButton(nullptr);
  cover->SetParent(form);
  cover->SetBounds(kLeft + 50, kTop + 10, 60, 50);
  b->SetCaption("Demo");
  app.App->ProcessMessages();
  Fill(kUntouched);
  cover->SetVisible(false);
  b->Paint();
  std::vector<uint32_t> whole;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) whole.push_back(At(x, y));
  cover->SetVisible(true);
  app.App->ProcessMessages();

  // The cover's own paint is left out: only the button beneath is asked to paint.
  Fill(kUntouched);
  const TRect update{30, 0, kW, kH};
  b->Paint();  // outside a paint cycle: all that shows of it
  int wrong = 0, covered = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool underCover = x >= 50 && y >= 10;
      if (underCover) covered += At(x, y) == kUntouched;
      else wrong += At(x, y) != whole[y * kW + x];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(covered, 40 * 30) << "the button drew over the control above it";

  Fill(kUntouched);
  form->InvalidateRect(update.Offset(kLeft, kTop));
  form->PaintPending();
  wrong = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (x >= 50 && y >= 10) continue;  // the cover's
      const uint32_t want = update.Contains({x, y}) ? whole[y * kW + x] : kUntouched;
      wrong += At(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
