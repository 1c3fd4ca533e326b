// The paint cycle of a form: invalid areas erased and repainted once the queue is empty, direct paints,
// covered controls, and what reaches the screen.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/ProbeButton.h"
#include "support/HeadlessApp.h"

// Rectangles print as their four sides.
static void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

// The form, the upper button and the hot lower button each get a colour of their own, so one pixel
// tells which of them was drawn there last.
constexpr TColor kFormColour = 0x336699;
constexpr TColor kUpperFace = 0x00AA00;
constexpr TColor kLowerHotFace = 0x0000FF;

// Counts its paints and can look at the back surface just before it draws.
class TCountingButton : public TProbeButton {
 public:
  using TProbeButton::TProbeButton;
  void Paint() override {
    // Counted before the hook runs, so a hook that reads Paints sees the paint in progress
    // included.
    ++Paints;
    // Runs ahead of the inherited drawing, so the hook finds the back surface as the erase and the
    // controls below left it. An unset hook is skipped.
    if (BeforePaint) BeforePaint();
    TProbeButton::Paint();
  }
  int Paints = 0;
  std::function<void()> BeforePaint;
};

// Every test starts from a shown, fully painted form with zeroed counters. The buttons are 75 x
// 25: lower fills (10, 10) to (85, 35), upper (50, 20) to (125, 45) and far (150, 100) to (225,
// 125), right and bottom excluded. Lower and upper share (50, 20) to (85, 35); far touches
// neither.
class PaintCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    app.App->CreateForm(form);
    form->SetColor(kFormColour);
    // Creation order is stacking order here: each later button lies above the earlier ones.
    lower = Add(10, 10);
    upper = Add(50, 20);  // covers the lower one's right part
    far = Add(150, 100);
    upper->SetColorFace(kUpperFace);
    lower->SetOverColorFace(kLowerHotFace);
    form->Show();
    // The first paint has to happen before the counters are reset below, or every test would count
    // it as its own.
    app.App->ProcessMessages();
    window = app.Backend->LastWindow();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a null
    // window.
    ASSERT_NE(window, nullptr);
    for (TCountingButton* b : {lower, upper, far}) {
      b->Paints = 0;
      b->Invalidates = 0;
    }
    window->ClearPresented();
  }

  TCountingButton* Add(int x, int y) {
    auto* b = new TCountingButton(nullptr);
    b->SetParent(form);
    b->SetBounds(x, y, 75, 25);
    // Without a gradient the face is one flat colour, which lets the tests compare single pixels
    // with ColorFace.
    b->SetGradient(false);
    return b;
  }

  TColor Back(int x, int y) { return PixelToColor(form->BackSurface().Row(y)[x]); }
  TColor Screen(int x, int y) { return PixelToColor(window->ScreenPixel(x, y)); }

  // Pixels in R whose colour differs from Want, on the back surface and on the screen.
  int BackNot(const TRect& r, TColor want) {
    // Right and Bottom are excluded, and each mismatch adds 1. Zero means the whole rectangle has
    // the wanted colour.
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Back(x, y) != want;
    return n;
  }
  int ScreenNot(const TRect& r, TColor want) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x) n += Screen(x, y) != want;
    return n;
  }
  // Pixels where the screen does not show what the back surface holds.
  int ScreenStale() {
    int n = 0;
    for (int y = 0; y < form->ClientHeight(); ++y)
      for (int x = 0; x < form->ClientWidth(); ++x) n += Back(x, y) != Screen(x, y);
    return n;
  }
  std::vector<uint32_t> BackCopy() {
    const TSurface s = form->BackSurface();
    // Copies the pixels themselves, so later paints leave the snapshot alone. Pixel (x, y) ends up
    // at index y * Width + x, which the comparing tests rely on.
    return std::vector<uint32_t>(s.Bits, s.Bits + static_cast<size_t>(s.Width) * s.Height);
  }

  THeadlessApp app;
  TTestForm* form = nullptr;
  TCountingButton* lower = nullptr;
  TCountingButton* upper = nullptr;
  TCountingButton* far = nullptr;
  THeadlessWindow* window = nullptr;
};

TEST_F(PaintCycle, TheShownFormIsPaintedAndOnTheScreen) {
  EXPECT_EQ(ScreenStale(), 0);
  EXPECT_EQ(Screen(5, 5), kFormColour);
  EXPECT_EQ(Screen(20, 20), lower->ColorFace());
  EXPECT_EQ(Screen(60, 30), kUpperFace);  // where the upper button covers the lower one
  EXPECT_EQ(Screen(10, 10), lower->ColorBorder());
}

TEST_F(PaintCycle, ADirectPaintOfACoveredButtonLeavesTheButtonAboveUntouched) {
  const std::vector<uint32_t> before = BackCopy();
  // Set through the field so that the direct Paint below is the only paint; the count of 1 at the
  // end depends on it.
  lower->FVisualState = vsHot;
  lower->Paint();
  EXPECT_EQ(Back(20, 20), kLowerHotFace);
  const TSurface s = form->BackSurface();
  int changedUnderUpper = 0, changedElsewhere = 0;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x) {
      const bool changed = s.Row(y)[x] != before[static_cast<size_t>(y) * s.Width + x];
      // The upper button is tested first, so a pixel in the overlap such as (60, 30) counts as
      // under it although the lower button holds it too. Pixels of the lower button alone are
      // expected to change and are not counted.
      if (upper->BoundsRect().Contains(Point(x, y)))
        changedUnderUpper += changed;
      else if (!lower->BoundsRect().Contains(Point(x, y)))
        changedElsewhere += changed;
    }
  EXPECT_EQ(changedUnderUpper, 0);
  EXPECT_EQ(changedElsewhere, 0);
  app.App->ProcessMessages();
  EXPECT_EQ(ScreenStale(), 0);
  EXPECT_EQ(Screen(60, 30), kUpperFace);
  EXPECT_EQ(Screen(20, 20), kLowerHotFace);
  EXPECT_EQ(lower->Paints, 1) << "the direct paint is not followed by one of the cycle";
}

TEST_F(PaintCycle, AnInvalidatedButtonIsPaintedOnceAfterTheQueueIsEmpty) {
  // A second form whose close requests, queued before the idle time, look at the button's paint count.
  TTestForm* other = nullptr;
  app.App->CreateForm(other);
  other->Show();
  std::vector<int> seen;
  // Records the count at the moment each close request is handled. Two zeros therefore show that
  // both requests were served before the paint.
  other->OnClose = [&](TObject*) { seen.push_back(lower->Paints); };
  TBackendEvent close;
  close.Kind = TBackendEventKind::CloseRequest;
  close.WindowId = other->Window()->Id();

  lower->Invalidate();
  lower->Invalidate();
  app.Backend->Post(close);
  app.Backend->Post(close);
  EXPECT_EQ(lower->Paints, 0) << "Invalidate painted at once";
  app.App->ProcessMessages();
  EXPECT_EQ(seen, (std::vector<int>{0, 0}));
  EXPECT_EQ(lower->Paints, 1);
  app.App->ProcessMessages();
  EXPECT_EQ(lower->Paints, 1) << "nothing was left invalid";
}

TEST_F(PaintCycle, TheInvalidAreaIsErasedInTheFormColourBeforeThePaint) {
  std::vector<TColor> seen;
  lower->BeforePaint = [&] {
    // Corners, the middle, and a pixel under the upper button.
    seen = {Back(10, 10), Back(84, 10), Back(10, 34), Back(30, 22), Back(60, 25)};
  };
  lower->Invalidate();
  app.App->ProcessMessages();
  // If the hook never ran, seen would be empty and differ from the five expected entries.
  EXPECT_EQ(seen, (std::vector<TColor>(5, kFormColour)));
  EXPECT_EQ(Back(10, 10), lower->ColorBorder());
}

TEST_F(PaintCycle, RepaintingALowerButtonRepaintsTheOneAboveItAfterIt) {
  std::vector<std::string> order;
  lower->BeforePaint = [&] { order.push_back("lower"); };
  upper->BeforePaint = [&] { order.push_back("upper"); };
  far->BeforePaint = [&] { order.push_back("far"); };
  lower->Invalidate();
  app.App->ProcessMessages();
  EXPECT_EQ(order, (std::vector<std::string>{"lower", "upper"}));
  // The overlap was erased with the lower button's rectangle; the upper button is whole again.
  EXPECT_EQ(BackNot(Rect(52, 22, 123, 43), kUpperFace), 0);
  EXPECT_EQ(ScreenNot(Rect(52, 22, 123, 43), kUpperFace), 0);
}

TEST_F(PaintCycle, ManyPropertyWritesMakeOnePaint) {
  lower->SetColorScheme(csNeoSky);
  lower->SetColorScheme(csNeoGrass);
  lower->SetSpacing(3);
  lower->SetCaption("x");
  lower->SetGradient(false);
  // Shows that the setters really asked for many repaints; otherwise the single paint below would
  // prove nothing.
  EXPECT_GE(lower->Invalidates, 50);
  EXPECT_EQ(lower->Paints, 0);
  app.App->ProcessMessages();
  EXPECT_EQ(lower->Paints, 1);
  EXPECT_EQ(Screen(20, 14), lower->ColorFace());
}

TEST_F(PaintCycle, MovingRepaintsTheUncoveredAreaInTheFormColour) {
  const TRect old = far->BoundsRect();
  far->SetBounds(160, 110, 75, 25);  // overlaps where it was
  app.App->ProcessMessages();
  EXPECT_EQ(far->Paints, 1);
  // The move by (10, 10) uncovers an L shape, checked as two strips: the top ten rows here, then
  // the left ten columns of the remaining rows.
  EXPECT_EQ(BackNot(Rect(150, 100, 225, 110), kFormColour), 0);
  EXPECT_EQ(BackNot(Rect(150, 110, 160, 125), kFormColour), 0);
  EXPECT_EQ(Back(160, 110), far->ColorBorder());
  EXPECT_EQ(Back(234, 134), far->ColorBorder());
  EXPECT_EQ(ScreenStale(), 0);

  far->SetBounds(20, 160, 75, 25);  // clear of where it was
  app.App->ProcessMessages();
  EXPECT_EQ(ScreenNot(Rect(160, 110, 235, 135), kFormColour), 0);
  // The first position is checked again, since the second move must not bring back anything there.
  EXPECT_EQ(ScreenNot(old, kFormColour), 0);
  EXPECT_EQ(Screen(20, 160), far->ColorBorder());
  EXPECT_EQ(ScreenStale(), 0);
}

TEST_F(PaintCycle, OnlyTheChangedRectanglesArePresented) {
  const int presents = window->PresentCount();
  app.App->ProcessMessages();
  EXPECT_EQ(window->PresentCount(), presents) << "nothing changed, yet something was presented";

  far->Invalidate();
  app.App->ProcessMessages();
  EXPECT_EQ(window->PresentCount(), presents + 1);
  TRect all;
  for (const TRect& r : window->Presented()) {
    // The intersection equals r exactly when r lies wholly inside the button.
    EXPECT_EQ(r.Intersect(far->BoundsRect()), r) << "presented outside the button";
    // Relies on the default rectangle adding nothing to the union; counted as a point at (0, 0),
    // it would stretch the result to the form's corner.
    all = all.Union(r);
  }
  EXPECT_EQ(all, far->BoundsRect());
}

TEST_F(PaintCycle, APartlyInvalidButtonRepaintsAndPresentsOnlyThatPart) {
  const TRect part = Rect(140, 95, 160, 110);  // takes in the far button's top-left corner
  // With equal colours the pixel checks below could not tell repainted from untouched.
  ASSERT_NE(far->OverColorFace(), far->ColorFace());
  far->FVisualState = vsHot;  // a new look, but no repaint asked for
  const std::vector<uint32_t> before = BackCopy();
  form->InvalidateRect(part);
  app.App->ProcessMessages();
  EXPECT_EQ(far->Paints, 1);
  // The invalid part meets the button in (150, 100) to (160, 110). This pixel lies inside that and
  // takes the new look; (170, 112) lies outside and keeps the old one.
  EXPECT_EQ(Screen(152, 105), far->OverColorFace());
  EXPECT_EQ(Screen(170, 112), far->ColorFace());
  const TSurface s = form->BackSurface();
  int changedOutside = 0;
  for (int y = 0; y < s.Height; ++y)
    for (int x = 0; x < s.Width; ++x)
      if (!part.Contains(Point(x, y))) changedOutside += s.Row(y)[x] != before[static_cast<size_t>(y) * s.Width + x];
  EXPECT_EQ(changedOutside, 0);
  // The loop below would pass without checking anything if nothing had been presented.
  ASSERT_FALSE(window->Presented().empty());
  for (const TRect& r : window->Presented()) EXPECT_EQ(r.Intersect(part), r) << "presented beyond the invalid part";
}

TEST_F(PaintCycle, InvalidationsMadeWhilePaintingAreNotLost) {
  // While the top button paints, it asks for the bottom one, which the cycle has passed already.
  bool asked = false;
  far->BeforePaint = [&] {
    // Asks only during the first paint, so a repaint of the far button could not start another
    // round.
    if (!asked) lower->Invalidate();
    asked = true;
  };
  far->Invalidate();
  app.App->ProcessMessages();
  // The second call gives the request made during painting a further idle time in which to be
  // served.
  app.App->ProcessMessages();
  EXPECT_EQ(far->Paints, 1);
  EXPECT_EQ(lower->Paints, 1);
}

TEST_F(PaintCycle, ADirectPaintReachesTheScreenAtTheNextIdle) {
  far->FVisualState = vsHot;
  far->Paint();
  EXPECT_EQ(Back(170, 110), far->OverColorFace());
  // Back and screen differ on purpose here: Paint draws on the back surface only, and the idle
  // time carries it to the window.
  EXPECT_EQ(Screen(170, 110), far->ColorFace()) << "presented before the program waited";
  app.App->ProcessMessages();
  EXPECT_EQ(Screen(170, 110), far->OverColorFace());
  EXPECT_EQ(far->Paints, 1);
  ASSERT_FALSE(window->Presented().empty());
  for (const TRect& r : window->Presented()) EXPECT_EQ(r.Intersect(far->BoundsRect()), r);
}

TEST_F(PaintCycle, AnInvalidAreaWithoutControlsIsErasedAndPresented) {
  const TSurface s = form->BackSurface();
  for (int y = 5; y < 15; ++y)
    for (int x = 200; x < 220; ++x) s.Row(y)[x] = 0x00FFFFFFu;  // stray pixels the form must cover
  form->InvalidateRect(Rect(200, 5, 220, 15));
  app.App->ProcessMessages();
  EXPECT_EQ(BackNot(Rect(200, 5, 220, 15), kFormColour), 0);
  EXPECT_EQ(ScreenNot(Rect(200, 5, 220, 15), kFormColour), 0);
  // The rectangle meets none of the buttons, so erasing it must not make any of them paint.
  for (TCountingButton* b : {lower, upper, far}) EXPECT_EQ(b->Paints, 0);
}

TEST_F(PaintCycle, HidingAButtonUncoversWhatLiesBelow) {
  upper->Hide();
  app.App->ProcessMessages();
  EXPECT_EQ(Screen(60, 30), lower->ColorFace());
  // This pixel was covered by the upper button alone, as the lower one ends at x = 85, so the form
  // itself shows.
  EXPECT_EQ(Screen(100, 40), kFormColour);
  EXPECT_EQ(ScreenStale(), 0);
}

}  // namespace
