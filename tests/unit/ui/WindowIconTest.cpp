// The application's icon given as a way to draw it: drawn once, after the main window's first frame.
#include <gtest/gtest.h>

#include "support/HeadlessApp.h"

namespace {

std::vector<TIconImage> OneIcon() {
  TIconImage image;
  image.Size = 2;
  image.Pixels.assign(4, 0xFF112233u);
  return {image};
}

TEST(WindowIcon, ADrawnIconWaitsForTheFirstFrameAndIsDrawnOnce) {
  THeadlessApp app;
  int drawn = 0, presentsBefore = -1;
  app.App->SetIcon([&]() {
    ++drawn;
    THeadlessWindow* w = app.Backend->LastWindow();
    presentsBefore = w ? w->PresentCount() : -1;
    return OneIcon();
  });
  EXPECT_FALSE(app.App->IconDrawn());
  TTestForm* form = nullptr;
  app.App->CreateForm(form);
  THeadlessWindow* window = app.Backend->LastWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(drawn, 0) << "drawn before the window had shown anything";
  EXPECT_FALSE(window->HasIcon());

  form->Show();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(presentsBefore, 1) << "the icon was drawn before the first frame was presented";
  EXPECT_TRUE(window->HasIcon());
  EXPECT_TRUE(app.App->IconDrawn());
  ASSERT_EQ(app.App->Icon().size(), 1u);
  EXPECT_EQ(app.App->Icon()[0].Pixels[3], 0xFF112233u);

  // A second window gets the icon as it is made, without drawing it again.
  auto* second = new TTestForm(app.App.get());
  second->HandleNeeded();
  EXPECT_TRUE(app.Backend->LastWindow()->HasIcon());
  form->Close();
  form->Show();
  EXPECT_EQ(drawn, 1);
}

TEST(WindowIcon, IconImagesGivenAsTheyAreGoToTheWindowAsItIsMade) {
  THeadlessApp app;
  app.App->SetIcon(OneIcon());
  EXPECT_TRUE(app.App->IconDrawn());
  TTestForm* form = nullptr;
  app.App->CreateForm(form);
  EXPECT_TRUE(app.Backend->LastWindow()->HasIcon());
}

}  // namespace
