// The user resizes the window: the form takes the new client size, the new area shows the form's
// colour, and nothing on it moves or scales.
#include <gtest/gtest.h>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

namespace {

constexpr TColor kFormColour = 0x336699;
constexpr TColor kFace = 0x00AA00;

struct TSized {
  TSized() {
    app.App->CreateForm(form);
    form->SetColor(kFormColour);
    button = new TProbeButton(nullptr);
    button->SetParent(form);
    button->SetBounds(250, 150, 75, 25);  // hangs over the right and bottom edges of 300 x 200
    button->SetGradient(false);
    button->SetColorFace(kFace);
    form->Show();
    app.App->ProcessMessages();
    window = app.Backend->LastWindow();
  }
  void Resize(int W, int H) {
    app.Backend->UserResize(window, W, H);
    app.App->ProcessMessages();
  }
  TColor Screen(int x, int y) { return PixelToColor(window->ScreenPixel(x, y)); }
  // Pixels where the screen does not show what the back surface holds.
  int ScreenStale() {
    int n = 0;
    for (int y = 0; y < form->ClientHeight(); ++y)
      for (int x = 0; x < form->ClientWidth(); ++x) n += form->BackSurface().Row(y)[x] != window->ScreenPixel(x, y);
    return n;
  }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TProbeButton* button = nullptr;
  THeadlessWindow* window = nullptr;
};

TEST(WindowSize, TheFormFollowsTheWindowAndTheNewAreaShowsTheFormColour) {
  TSized s;
  const TColor face = s.Screen(260, 160);
  ASSERT_NE(face, kFormColour);
  struct Row {
    int W, H;
  };
  const Row rows[] = {{400, 300}, {1000, 700}, {100, 80}, {301, 200}, {300, 201}, {400, 300}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.W) + " x " + std::to_string(r.H));
    s.Resize(r.W, r.H);
    EXPECT_EQ(s.form->ClientWidth(), r.W);
    EXPECT_EQ(s.form->ClientHeight(), r.H);
    EXPECT_EQ(s.form->BackSurface().Width, r.W);
    EXPECT_EQ(s.form->BackSurface().Height, r.H);
    EXPECT_EQ(s.ScreenStale(), 0);
    EXPECT_EQ(s.Screen(r.W - 1, r.H - 1), kFormColour);
    EXPECT_EQ(s.Screen(5, 5), kFormColour);
    // The button stays where it was, at its size, whole where the window shows it.
    EXPECT_EQ(s.button->BoundsRect(), Bounds(250, 150, 75, 25));
    if (r.W > 260 && r.H > 160) {
      EXPECT_EQ(s.Screen(260, 160), face);
    }
    if (r.W > 330 && r.H > 180) {
      EXPECT_EQ(s.Screen(330, 180), kFormColour);  // beside the button, where nothing was before
    }
  }
}

TEST(WindowSize, TheSameSizeAgainShowsEverythingAgain) {
  TSized s;
  s.window->ClearPresented();
  s.Resize(300, 200);
  EXPECT_EQ(s.window->Presented(), std::vector<TRect>{Bounds(0, 0, 300, 200)});
}

}  // namespace

namespace {

// The window went to an output of twice the scale: the window system says so, then gives the new size in
// pixels. Following the desktop, the form keeps its logical size and its button, drawn at the new scale.
TEST(WindowSize, AScaleChangeKeepsTheLogicalSizeAndDrawsAtTheNewScale) {
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "following the desktop" : "at a scale asked for");
    TSized s;
    s.app.App->SetFollowsDesktopScale(follows);
    TBackendEvent scale;
    scale.Kind = TBackendEventKind::ScaleChanged;
    scale.WindowId = s.window->Id();
    scale.Scale = 2;
    s.app.Backend->Post(scale);
    s.Resize(600, 400);
    if (follows) {
      EXPECT_EQ(s.app.App->Scale().Factor(), 2);
      EXPECT_EQ(s.form->ClientWidth(), 300);
      EXPECT_EQ(s.form->ClientHeight(), 200);
      EXPECT_EQ(s.form->BackSurface().Width, 600);
      EXPECT_EQ(s.button->BoundsRect(), Bounds(250, 150, 75, 25));
      // The button's face on the device pixels of its logical place; the form's colour left of it.
      EXPECT_EQ(s.Screen(2 * 260, 2 * 160), kFace);
      EXPECT_EQ(s.Screen(2 * 250 - 1, 2 * 160), kFormColour);
    } else {
      // The same scale over more device pixels: more room.
      EXPECT_EQ(s.app.App->Scale().Factor(), 1);
      EXPECT_EQ(s.form->ClientWidth(), 600);
    }
    EXPECT_EQ(s.ScreenStale(), 0);
  }
}

}  // namespace
