// Where a popup window lands on the screen: kept inside the work area, flipped at its edges, and given
// to the backend in device pixels.
#include <gtest/gtest.h>

#include "platform/ui/popups/PopupWindow.h"
#include "support/HeadlessApp.h"

namespace {

class TPlainPopup final : public TPopupWindow {
 public:
  TPlainPopup() : TPopupWindow(TWindowKind::PopupMenu) {}
  bool HandleEvent(const TBackendEvent&) override { return false; }

 protected:
  void Paint(TCanvas&) override {}
};

TEST(PopupPlacement, InsideTheWorkAreaFlippedAtItsEdgesInDevicePixels) {
  struct TRow {
    const char* What;
    TRect Screen;  // the work area, in device pixels
    double Scale;
    TPoint At;
    int Width, Height;
    TPoint Flip;
    TRect Bounds;  // logical
    TRect Device;
  };
  const TRow kRows[] = {
      {"fits", {0, 0, 1000, 800}, 1, {10, 10}, 200, 100, {10, 10}, {10, 10, 210, 110}, {10, 10, 210, 110}},
      {"right edge: ends at the point", {0, 0, 1000, 800}, 1, {900, 10}, 200, 100, {900, 10},
       {700, 10, 900, 110}, {700, 10, 900, 110}},
      {"corner: a sub-menu goes left of its parent", {0, 0, 1000, 800}, 1, {950, 750}, 200, 100, {800, 750},
       {600, 650, 800, 750}, {600, 650, 800, 750}},
      {"off the top-left: pushed inside", {0, 0, 1000, 800}, 1, {-50, -20}, 200, 100, {-50, -20},
       {0, 0, 200, 100}, {0, 0, 200, 100}},
      {"wider than the screen: its left edge shows", {0, 0, 1000, 800}, 1, {500, 10}, 1200, 100, {500, 10},
       {0, 10, 1200, 110}, {0, 10, 1200, 110}},
      {"below a panel at the top", {0, 40, 1000, 800}, 1, {10, 10}, 200, 100, {10, 10}, {10, 40, 210, 140},
       {10, 40, 210, 140}},
      {"no size is a pixel", {0, 0, 1000, 800}, 1, {10, 10}, 0, -5, {10, 10}, {10, 10, 11, 11}, {10, 10, 11, 11}},
      {"scale 2", {0, 0, 2000, 1600}, 2, {900, 10}, 200, 100, {900, 10}, {700, 10, 900, 110},
       {1400, 20, 1800, 220}},
      {"scale 1.5 rounds each edge", {0, 0, 1500, 1200}, 1.5, {901, 3}, 200, 100, {901, 3}, {701, 3, 901, 103},
       {1052, 5, 1352, 155}},
      {"an unknown work area leaves it at the point", {0, 0, 0, 0}, 1, {950, 780}, 200, 100, {950, 780},
       {950, 780, 1150, 880}, {950, 780, 1150, 880}},
  };
  for (const TRow& row : kRows) {
    // A new window, and one that was shown elsewhere before and moves.
    for (const bool shownBefore : {false, true}) {
      SCOPED_TRACE(std::string(row.What) + (shownBefore ? ", shown before" : ""));
      THeadlessApp app;
      app.Backend->Screen = row.Screen;
      app.App->SetScale(TDeviceScale(row.Scale));
      TPlainPopup popup;
      if (shownBefore) popup.ShowAt({300, 300}, 50, 50, 300, 300);
      popup.ShowAt(row.At, row.Width, row.Height, row.Flip.X, row.Flip.Y);
      EXPECT_EQ(popup.BoundsRect(), row.Bounds);
      ASSERT_EQ(app.Backend->Windows().size(), 1u);
      EXPECT_EQ(app.Backend->LastWindow()->Bounds(), row.Device);
      EXPECT_TRUE(popup.Visible());
    }
  }
}

}  // namespace
