#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "support/HeadlessApp.h"

namespace fs = std::filesystem;

namespace {

// A folder that holds a copy of the program's picture pack, as if the program lay there.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir / "images");
    for (int n = 1; n <= 20; ++n)
      fs::copy_file(fs::path(PB_SOURCE_DIR) / "images" / (std::to_string(n) + ".bmp"),
                    Dir / "images" / (std::to_string(n) + ".bmp"));
    App.App->SetExeName((Dir / "picture-board").string());
  }
  void TearDown() override {
    Form1 = nullptr;
    fs::remove_all(Dir);
  }
  std::string Picture(int n) const { return (Dir / "images" / (std::to_string(n) + ".bmp")).string(); }
  TVOLPDesignButton* Button(int i) const { return dynamic_cast<TVOLPDesignButton*>(Form1->Controls(i)); }

  THeadlessApp App;
  fs::path Dir;
};

TEST_F(StartUpTest, AllTwentyPicturesMakeTheCascade) {
  StartUp();
  ASSERT_NE(Form1, nullptr);
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_EQ(Application->Title(), kApplicationTitle);
  EXPECT_TRUE(Application->MainFormOnTaskBar());
  EXPECT_EQ(Form1->Caption(), std::string(kApplicationTitle) + " for DARA");
  EXPECT_EQ(Form1->ClientWidth(), 896);
  EXPECT_EQ(Form1->ClientHeight(), 597);
  ASSERT_EQ(Form1->ControlCount(), 20);
  for (int i = 0; i < 20; ++i) {
    TVOLPDesignButton* b = Button(i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Left(), 20 * (i + 1));
    EXPECT_EQ(b->Top(), 20 * (i + 1));
    EXPECT_EQ(b->Width(), 236);
    EXPECT_EQ(b->Height(), 196);
    EXPECT_EQ(b->Glyph()->Width(), 236);
    EXPECT_EQ(b->Owner(), nullptr);
  }
  EXPECT_TRUE(App.Backend->MessageBoxes.empty());

  // The window appears with the pictures painted, picture 20 on top.
  Application->Run();
  THeadlessWindow* w = App.Backend->LastWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_TRUE(w->HasIcon());
  EXPECT_EQ(w->Caption(), Form1->Caption());
  EXPECT_EQ(w->Bounds(), Rect(0, 0, 896, 597));
  EXPECT_EQ(w->ScreenPixel(0, 0), ColorToPixel(ColorToRGB(clBtnFace)));
  EXPECT_EQ(w->ScreenPixel(400, 400), ColorToPixel(0x005680));  // border of the top button
}

TEST_F(StartUpTest, TheFirstPictureMissingLeavesOneSmallButton) {
  fs::remove(Picture(1));
  bool windowShownDuringBox = true;
  App.Backend->OnMessageBox = [&](const THeadlessMessageBox& box) { windowShownDuringBox = box.AnyWindowVisible; };
  StartUp();
  ASSERT_EQ(App.Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(App.Backend->MessageBoxes[0].Text, "Липсва картина: " + Picture(1));
  EXPECT_EQ(App.Backend->MessageBoxes[0].Title, kApplicationTitle);
  EXPECT_FALSE(App.Backend->MessageBoxes[0].IsError);
  EXPECT_FALSE(windowShownDuringBox);
  ASSERT_EQ(Form1->ControlCount(), 1);
  EXPECT_EQ(Button(0)->BoundsRect(), Rect(20, 20, 95, 45));
  EXPECT_TRUE(Button(0)->Glyph()->Empty());
  Application->Run();
  EXPECT_TRUE(App.Backend->LastWindow()->Visible());
}

TEST_F(StartUpTest, AMissingFifthPictureStopsTheFilling) {
  fs::remove(Picture(5));
  // Files after the missing one are never looked at: make them unreadable folders.
  for (int n = 6; n <= 20; ++n) {
    fs::remove(Picture(n));
    fs::create_directories(Picture(n) + ".never");
  }
  StartUp();
  ASSERT_EQ(App.Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(App.Backend->MessageBoxes[0].Text, "Липсва картина: " + Picture(5));
  ASSERT_EQ(Form1->ControlCount(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Button(i)->Width(), 236);
  EXPECT_EQ(Button(4)->BoundsRect(), Rect(100, 100, 175, 125));
  EXPECT_TRUE(Button(4)->Glyph()->Empty());
  EXPECT_EQ(Form1->Controls(Form1->ControlCount() - 1), Button(4));  // on top
}

TEST_F(StartUpTest, AFileThatIsNotABitmapShowsTheErrorBoxAndTheProgramGoesOn) {
  fs::remove(Picture(3));
  std::ofstream(Picture(3)) << "this is a text file, not a picture";
  StartUp();
  ASSERT_EQ(App.Backend->MessageBoxes.size(), 1u);
  const THeadlessMessageBox& box = App.Backend->MessageBoxes[0];
  EXPECT_TRUE(box.IsError);
  EXPECT_EQ(box.Title, kApplicationTitle);
  EXPECT_NE(box.Text.find("3.bmp"), std::string::npos) << box.Text;
  EXPECT_NE(box.Text.find("not"), std::string::npos) << box.Text;
  ASSERT_EQ(Form1->ControlCount(), 3);
  EXPECT_EQ(Button(2)->BoundsRect(), Rect(60, 60, 135, 85));
  EXPECT_EQ(Application->MainForm(), Form1);
  Application->Run();
  EXPECT_TRUE(App.Backend->LastWindow()->Visible());
}

TEST_F(StartUpTest, PicturesComeFromTheProgramsFolderWhateverTheWorkingFolder) {
  const fs::path before = fs::current_path();
  fs::create_directories(Dir / "elsewhere" / "images");  // an empty picture folder nearby
  fs::current_path(Dir / "elsewhere");
  StartUp();
  fs::current_path(before);
  EXPECT_TRUE(App.Backend->MessageBoxes.empty());
  EXPECT_EQ(Form1->ControlCount(), 20);
}

TEST(StartUpScaling, AScreenAt120PixelsPerInchScalesFontAndClientArea) {
  THeadlessApp app(120);
  TForm1* form = nullptr;
  app.App->SetExeName("/nonexistent/picture-board");
  app.App->CreateForm(form);
  EXPECT_EQ(form->Font()->Height(), -14);  // -11 * 120 / 96, rounded
  const int textHeight = form->TextHeight();
  EXPECT_GT(textHeight, 13);
  EXPECT_EQ(form->ClientWidth(), static_cast<int>(std::lround(896.0 * textHeight / 13)));
  EXPECT_EQ(form->ClientHeight(), static_cast<int>(std::lround(597.0 * textHeight / 13)));
  Form1 = nullptr;
}

}  // namespace
