// A window that lends its own pixels: the form draws straight into them and keeps no copy, and the
// screen shows what it shows with a back surface of the form's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

namespace {

// Glyph pixels that differ everywhere, so that a stale or shifted picture shows.
void MakeGlyph(TBitmap& g, int Seed) {
  g.SetSize(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) g.Canvas()->SetPixel(x, y, RGB(x * 6 + Seed, y * 8, (x * y + Seed) & 0xFF));
}

struct TScreens {
  std::vector<std::vector<uint32_t>> Frames;  // the screen after each step
  bool FormKeptPixels = false;                // whether the form's surface was other memory than the window's
};

// Shows two overlapping buttons, drags the upper one, repaints one, makes the window larger and smaller,
// lets the user resize it (to a new size and to the same one), then shows it full screen, reading the
// whole screen after each step.
TScreens ShowAndDrag(bool Lend) {
  THeadlessApp app;
  app.Backend->LendSurfaces = Lend;
  TTestForm* form = nullptr;
  app.App->CreateForm(form);
  TBitmap glyph;
  TProbeButton* buttons[2];
  for (int i = 0; i < 2; ++i) {
    buttons[i] = new TProbeButton(nullptr);
    buttons[i]->SetParent(form);
    buttons[i]->SetBounds(20 + 40 * i, 15 + 30 * i, 120, 80);
    buttons[i]->SetCaption(i == 0 ? "Lower" : "");
    MakeGlyph(glyph, 50 * i);
    buttons[i]->SetGlyph(&glyph);
  }
  TScreens out;
  auto read = [&]() {
    THeadlessWindow* w = app.Backend->LastWindow();
    std::vector<uint32_t> frame;
    for (int y = 0; y < w->Bounds().Height(); ++y)
      for (int x = 0; x < w->Bounds().Width(); ++x) frame.push_back(w->ScreenPixel(x, y));
    out.Frames.push_back(frame);
  };
  form->Show();
  read();
  for (int step = 1; step <= 5; ++step) {
    buttons[1]->SetBounds(60 - 7 * step, 45 + 3 * step, 120, 80);
    app.App->ProcessMessages();
    read();
  }
  buttons[0]->FVisualState = vsHot;
  buttons[0]->Invalidate();
  app.App->ProcessMessages();
  read();
  for (const TPoint size : {TPoint{340, 260}, TPoint{150, 90}}) {
    form->SetBounds(0, 0, size.X, size.Y);
    app.App->ProcessMessages();
    read();
  }
  THeadlessWindow* window = app.Backend->LastWindow();
  for (const TPoint size : {TPoint{420, 310}, TPoint{420, 310}}) {
    app.Backend->UserResize(window, size.X, size.Y);
    app.App->ProcessMessages();
    read();
  }
  app.Backend->Screen = Bounds(0, 0, 640, 480);
  form->SetFullScreen(true);
  app.App->ProcessMessages();
  read();
  TSurface lent;
  out.FormKeptPixels = !app.Backend->LastWindow()->DirectSurface(lent) || lent.Bits != form->BackSurface().Bits;
  return out;
}

TEST(DirectSurface, TheScreenShowsWhatAFormOfItsOwnPixelsShows) {
  const TScreens own = ShowAndDrag(false), lent = ShowAndDrag(true);
  EXPECT_TRUE(own.FormKeptPixels);
  EXPECT_FALSE(lent.FormKeptPixels) << "the form drew into memory of its own although the window lent its";
  ASSERT_EQ(own.Frames.size(), lent.Frames.size());
  const char* const steps[] = {"first frame", "move 1", "move 2", "move 3", "move 4", "move 5", "hot", "larger",
                               "smaller", "user resize", "same size", "full screen"};
  for (size_t i = 0; i < own.Frames.size(); ++i) {
    int differ = 0, undrawn = 0;
    ASSERT_EQ(own.Frames[i].size(), lent.Frames[i].size()) << steps[i];
    for (size_t p = 0; p < own.Frames[i].size(); ++p) {
      differ += own.Frames[i][p] != lent.Frames[i][p];
      undrawn += lent.Frames[i][p] == THeadlessWindow::kUndrawn;
    }
    EXPECT_EQ(differ, 0) << steps[i];
    EXPECT_EQ(undrawn, 0) << steps[i];
  }
}

}  // namespace
