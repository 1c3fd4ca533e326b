/*
 * Writes colour schemes to a probe button and checks the colours, the scheme it reports, its
 * Gradient flag and its repaint requests. The neo schemes turn Gradient on and write the four
 * gradient end colours; the plain ones turn it off and leave those four as they were, so the
 * result of a plain scheme depends on what was applied before it. Writing a single colour drops
 * the scheme to csCustom, and csCustom itself writes no colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

namespace {

std::vector<TColor> Colors(const TVOLPDesignButton& b) {
  std::vector<TColor> out;
  for (unsigned i = 0; i < ciCount; ++i) out.push_back(b.GetColor(i));
  return out;
}

// These are the Grad slots of the normal, over, down and disabled looks, six apart. IsGrad repeats
// the same four numbers, so the two must change together.
constexpr unsigned kGradIndices[] = {1, 7, 13, 19};

bool IsGrad(unsigned i) { return i == 1 || i == 7 || i == 13 || i == 19; }

// Face, focus colour and Down Light of every scheme, as the scheme table gives them.
struct SchemeSpot {
  TColorScheme scheme;
  TColor face, focus, downLight;
  bool neo;
};
constexpr SchemeSpot kSpots[] = {
    {csNeoDesert, 0xC6ECFF, 0x4080FF, 0x0077B7, true}, {csNeoSky, 0xFFEEDD, 0xFFA953, 0xFF9E3E, true},
    {csNeoGrass, 0xDDF9E8, 0x24B95C, 0x177D3E, true},  {csNeoSilver, 0xF3F3F3, 0xADADAD, 0x7C7C7C, true},
    {csNeoRose, 0xE8E8FF, 0x5E5EFF, 0x5E5EFF, true},   {csNeoSun, 0xF0FFFF, 0x00BBBB, 0x008484, true},
    {csDesert, 0x95DDFF, 0x4080FF, 0x0077B7, false},   {csGrass, 0x98EBB7, 0x00A421, 0x177D3E, false},
    {csSky, 0xFFE0C1, 0xDC9B14, 0xFF9122, false},      {csSun, 0xA8FFFF, 0x008CF4, 0x008484, false},
    {csRose, 0xC6C6FF, 0x5E5EFF, 0x5E5EFF, false},     {csSilver, 0xE0E0E0, 0x8A8A8A, 0x7C7C7C, false},
};

TEST(ColorScheme, EveryBuiltInSchemeAppliesItsFamilysRules) {
  THeadlessApp app;
  for (const SchemeSpot& s : kSpots) {
    TProbeButton b(nullptr);
    // Mark every colour, so that what a scheme leaves alone can be seen.
    for (unsigned i = 0; i < ciCount; ++i) b.SetColor(i, static_cast<TColor>(0x0A0000 + i));
    // Start from the opposite of the expected flag, so that a scheme which failed to write
    // Gradient would be caught.
    b.SetGradient(!s.neo);
    // The setters above may have asked for repaints too; from here the count belongs to the scheme
    // write.
    b.Invalidates = 0;
    b.SetColorScheme(s.scheme);
    EXPECT_EQ(b.ColorScheme(), s.scheme);
    EXPECT_EQ(b.Gradient(), s.neo) << s.scheme;
    EXPECT_EQ(b.ColorFace(), s.face) << s.scheme;
    EXPECT_EQ(b.ColorFocusRect(), s.focus) << s.scheme;
    EXPECT_EQ(b.DownColorLight(), s.downLight) << s.scheme;
    EXPECT_GT(b.Invalidates, 0);
    for (unsigned i : kGradIndices) {
      // Slot 7 was marked 0x0A0007: a plain scheme must leave exactly that value, a neo scheme
      // must replace it.
      const bool kept = b.GetColor(i) == static_cast<TColor>(0x0A0000 + i);
      EXPECT_EQ(kept, !s.neo) << s.scheme << " Grad " << i;
    }
    for (unsigned i = 0; i < ciCount; ++i) {
      if (IsGrad(i)) continue;
      EXPECT_NE(b.GetColor(i), static_cast<TColor>(0x0A0000 + i)) << s.scheme << " writes " << i;
    }
    EXPECT_EQ(b.ColorText(), 0x000000);
    EXPECT_EQ(b.OverColorText(), 0x000000);
    EXPECT_EQ(b.DownColorText(), 0x000000);
    EXPECT_EQ(b.DisabledColorText(), 0x808080);
    EXPECT_EQ(b.DisabledColorFace(), s.neo ? 0xEEEEEE : 0xE2E2E2);
    EXPECT_EQ(b.DisabledColorBorder(), s.neo ? 0x808080 : 0xC4C4C4);
  }
}

TEST(ColorScheme, NeoDesertOverCustomGivesTheWholeColumn) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  // One colour write is enough to make the scheme csCustom, so the neo scheme below is a real
  // change and not a rewrite.
  b.SetColorBorder(0x111111);
  ASSERT_EQ(b.ColorScheme(), csCustom);
  b.SetColorScheme(csNeoDesert);
  // Listed in index order: slot 1 is 0x37BEFF, slot 7 is 0x00A3F0 and slot 24, the last, is the
  // focus colour 0x4080FF. The comparison also fixes ciCount at 25.
  const std::vector<TColor> expected = {
      0xC6ECFF, 0x37BEFF, 0x009CE8, 0xB9E7FF, 0x005680, 0x000000, 0xB3E7FF, 0x00A3F0, 0x008ED2,
      0x95DAFF, 0x005680, 0x000000, 0x2BBAFF, 0x77D2FF, 0x8AD9FF, 0x0077B7, 0x0070A6, 0x000000,
      0xEEEEEE, 0xFFFFFF, 0xD2D2D2, 0xFFFFFF, 0x808080, 0x808080, 0x4080FF};
  EXPECT_EQ(Colors(b), expected);
  EXPECT_EQ(b.ColorScheme(), csNeoDesert);
  EXPECT_TRUE(b.Gradient());
}

TEST(ColorScheme, ANewButtonKeepsWhiteGradsUntilTheSchemeIsWrittenAgain) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  EXPECT_EQ(b.OverColorGrad(), 0xFFFFFF);
  EXPECT_EQ(b.DownColorGrad(), 0xFFFFFF);
  b.SetColorScheme(csNeoDesert);
  EXPECT_EQ(b.OverColorGrad(), 0x00A3F0);
  EXPECT_EQ(b.DownColorGrad(), 0x77D2FF);
  // White here is the scheme's own value for slot 19, not a leftover.
  EXPECT_EQ(b.DisabledColorGrad(), 0xFFFFFF);
}

TEST(ColorScheme, PlainAfterNeoKeepsTheNeoGrads) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  b.SetColorScheme(csNeoSky);
  b.SetColorScheme(csSky);
  EXPECT_EQ(b.ColorScheme(), csSky);
  EXPECT_EQ(b.ColorFace(), 0xFFE0C1);
  EXPECT_FALSE(b.Gradient());
  // These come from csNeoSky. csSky replaced the face but wrote no Grad.
  EXPECT_EQ(b.ColorGrad(), 0xFFB66C);
  EXPECT_EQ(b.OverColorGrad(), 0xFFA346);
  EXPECT_EQ(b.DownColorGrad(), 0xFFCE9D);
  EXPECT_EQ(b.DisabledColorGrad(), 0xFFFFFF);
}

TEST(ColorScheme, CustomChangesNothingButAsksForARepaint) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  b.SetColorScheme(csGrass);
  const auto before = Colors(b);
  b.Invalidates = 0;
  b.SetColorScheme(csCustom);
  EXPECT_EQ(b.ColorScheme(), csCustom);
  EXPECT_EQ(Colors(b), before);
  // Still false from csGrass; csCustom does not write the flag either.
  EXPECT_FALSE(b.Gradient());
  EXPECT_GT(b.Invalidates, 0);
}

TEST(ColorScheme, WritingTheSameSchemeAgainAppliesItInFull) {
  THeadlessApp app;
  TProbeButton b(nullptr);
  b.SetColorScheme(csNeoGrass);
  b.SetGradient(false);
  EXPECT_EQ(b.ColorScheme(), csNeoGrass);  // Gradient does not touch the scheme
  // Now a colour, the flag and the scheme name all differ from csNeoGrass, and one write must
  // bring back the three of them.
  b.SetOverColorDark(0x010203);
  EXPECT_EQ(b.ColorScheme(), csCustom);
  b.SetColorScheme(csNeoGrass);
  EXPECT_TRUE(b.Gradient());
  EXPECT_EQ(b.OverColorDark(), 0x23B459);
  EXPECT_EQ(b.ColorScheme(), csNeoGrass);
}

}  // namespace
