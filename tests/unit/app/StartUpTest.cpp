#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "BoardFolder.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "support/Environment.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace fs = std::filesystem;

namespace {

class StartUpTest : public TBoardFolderTest {
 protected:
  std::string Picture(int n) const { return (Dir / "images" / (std::to_string(n) + ".bmp")).string(); }
  TVOLPDesignButton* Button(int i) const { return dynamic_cast<TVOLPDesignButton*>(Form1->Controls(i)); }
  // The left button pressed at one point of the window and released at another, in device pixels.
  void Drag(int FromX, int FromY, int ToX, int ToY) {
    SendEvent(App, Form1, Pointer.Event(TBackendEventKind::MouseMove, FromX, FromY));
    SendEvent(App, Form1, Pointer.Event(TBackendEventKind::MouseDown, FromX, FromY));
    SendEvent(App, Form1, Pointer.Event(TBackendEventKind::MouseMove, ToX, ToY));
    SendEvent(App, Form1, Pointer.Event(TBackendEventKind::MouseUp, ToX, ToY));
  }

  TPointerState Pointer;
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

TEST_F(StartUpTest, PicturesWrittenInCapitalsCount) {
  fs::rename(Picture(7), Dir / "images" / "7.BMP");
  fs::rename(Picture(12), Dir / "images" / "12.Bmp");
  StartUp();
  EXPECT_TRUE(App.Backend->MessageBoxes.empty());
  ASSERT_EQ(Form1->ControlCount(), 20);
  EXPECT_EQ(Button(6)->Glyph()->Width(), 236);
  EXPECT_EQ(Button(11)->Glyph()->Width(), 236);
}


TEST_F(StartUpTest, AGivenFolderIsTheOnlyOneLookedAt) {
  const fs::path given = Dir / "given";
  fs::copy(Dir / "images", given);
  fs::remove(given / "5.bmp");
  TBoardOptions options;
  options.Images = given.string();
  StartUp(options);
  ASSERT_EQ(App.Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(App.Backend->MessageBoxes[0].Text, "Липсва картина: " + (given / "5.bmp").string());
  EXPECT_EQ(Form1->ControlCount(), 5);
}

TEST_F(StartUpTest, WithoutAFolderBesideTheProgramTheUsersOwnPicturesComeNext) {
  const fs::path user = Dir / "data" / "picture-board" / "images";
  fs::create_directories(user.parent_path());
  fs::rename(Dir / "images", user);
  fs::remove(user / "20.bmp");
#ifdef _WIN32
  const testenv::TScopedEnv home("APPDATA", (Dir / "data").string().c_str());
#else
  const testenv::TScopedEnv home("XDG_DATA_HOME", (Dir / "data").string().c_str());
#endif
  StartUp();
  ASSERT_EQ(App.Backend->MessageBoxes.size(), 1u);
  EXPECT_EQ(App.Backend->MessageBoxes[0].Text, "Липсва картина: " + (user / "20.bmp").string());
  EXPECT_EQ(Form1->ControlCount(), 20);
}

TEST_F(StartUpTest, FullScreenAtScale1KeepsThePicturesWhereTheyAreAndGivesThemTheWholeScreen) {
  App.Backend->Screen = Rect(0, 0, 1600, 900);
  TBoardOptions options;
  options.FullScreen = true;
  options.Scale = 1;
  StartUp(options);
  ASSERT_EQ(Form1->ControlCount(), 20);
  EXPECT_TRUE(Form1->FullScreen());
  EXPECT_EQ(Form1->ClientWidth(), 1600);
  EXPECT_EQ(Form1->ClientHeight(), 900);
  for (int i = 0; i < 20; ++i) {
    const int at = 20 * (i + 1);
    EXPECT_EQ(Button(i)->BoundsRect(), Rect(at, at, at + 236, at + 196));
  }
  Application->Run();
  THeadlessWindow* w = App.Backend->LastWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->FullScreen());
  EXPECT_EQ(w->Bounds(), Rect(0, 0, 1600, 900));
  EXPECT_EQ(w->ScreenPixel(1500, 850), ColorToPixel(ColorToRGB(clBtnFace)));

  // Dropped beyond where the window's usual width ends, picture 20 stays; the pull-back starts only
  // at the edge of the screen.
  Drag(500, 480, 1100, 780);
  EXPECT_EQ(Button(19)->Left(), 1000);
  EXPECT_EQ(Button(19)->Top(), 700);
  Drag(1100, 780, 1750, 1000);
  EXPECT_EQ(Button(19)->Left(), 1600 - 10);
  EXPECT_EQ(Button(19)->Top(), 900 - 10);
}

TEST_F(StartUpTest, FullScreenMakesTheBoardAsBigAsTheScreenAllows) {
  // 1920 / 896 is more than 1080 / 597: the height decides, and the logical client area is wider.
  App.Backend->Screen = Rect(0, 0, 1920, 1080);
  TBoardOptions options;
  options.FullScreen = true;
  StartUp(options);
  const TDeviceScale s = Application->Scale();
  EXPECT_DOUBLE_EQ(s.Factor(), 1080.0 / 597.0);
  EXPECT_EQ(Form1->ClientWidth(), 1061);
  EXPECT_EQ(Form1->ClientHeight(), 597);
  EXPECT_EQ(Button(19)->BoundsRect(), Rect(400, 400, 636, 596));
  Application->Run();
  THeadlessWindow* w = App.Backend->LastWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Bounds(), Rect(0, 0, 1920, 1080));
  // Picture 20's border where its logical edges fall, and the form just outside it.
  const uint32_t border = w->ScreenPixel(s.ToDevice(400), s.ToDevice(500));
  EXPECT_NE(border, ColorToPixel(ColorToRGB(clBtnFace)));
  EXPECT_EQ(w->ScreenPixel(s.ToDevice(636) - 1, s.ToDevice(500)), border);
  EXPECT_EQ(w->ScreenPixel(s.ToDevice(636), s.ToDevice(500)), ColorToPixel(ColorToRGB(clBtnFace)));
  EXPECT_EQ(w->ScreenPixel(1919, 1079), ColorToPixel(ColorToRGB(clBtnFace)));

  // The pointer comes in device pixels; the pull-back keeps 10 logical pixels of it inside the form.
  Drag(s.ToDevice(500), s.ToDevice(480), s.ToDevice(700), s.ToDevice(500));
  EXPECT_EQ(Button(19)->BoundsRect(), Rect(600, 420, 836, 616));
  // A captured pointer past the window's corner (in device pixels) takes the picture past the form's edges.
  Drag(s.ToDevice(606), s.ToDevice(426), 2200, 1300);
  EXPECT_EQ(Button(19)->Left(), 1061 - 10);
  EXPECT_EQ(Button(19)->Top(), 597 - 10);
}

TEST_F(StartUpTest, DoubleSizePicturesFromOneAndAHalfOnAlsoWhenTheScaleGrowsLater) {
  fs::create_directories(Dir / "images/2x");
  for (int n = 1; n <= 19; ++n)
    fs::copy_file(fs::path(PB_SOURCE_DIR) / "images/2x" / (std::to_string(n) + ".bmp"),
                  Dir / "images/2x" / (std::to_string(n) + ".bmp"));
  // Picture 20's double is the usual picture: not twice its size.
  fs::copy_file(Picture(20), Dir / "images/2x/20.bmp");
  StartUp();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Button(i)->Glyph()->DoubleSize(), nullptr) << "at 1x, none is read";
  testing::internal::CaptureStderr();
  Application->SetScale(TDeviceScale(2));
  Application->SetScale(TDeviceScale(1.25));
  Application->SetScale(TDeviceScale(1.5));
  const std::string err = testing::internal::GetCapturedStderr();
  for (int i = 0; i < 19; ++i) {
    const TBitmap* twice = Button(i)->Glyph()->DoubleSize();
    ASSERT_NE(twice, nullptr) << i;
    EXPECT_EQ(twice->Width(), 2 * 236);
  }
  EXPECT_EQ(Button(19)->Glyph()->DoubleSize(), nullptr);
  // Named once, however often the scale changes.
  const std::string named = "picture 20 is drawn from its usual size";
  ASSERT_NE(err.find(named), std::string::npos) << err;
  EXPECT_EQ(err.find(named), err.rfind(named)) << err;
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
