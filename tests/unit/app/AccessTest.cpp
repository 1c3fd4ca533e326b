// The board for children who press by switch, by resting the pointer, or with a hand that shakes:
// scanning's highlight over the real pictures, switches by key and by joystick, the dwell ring, held
// and repeated presses; on the headless backend with its clock moved by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardFolder.h"
#include "TestSounds.h"
#include "app/AccessOverlays.h"
#include "app/BoardAccess.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "controls/VOLPDesignButton.h"
#include "platform/backend/VirtualKeys.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;

class Access : public TBoardFolderTest {
 protected:
  // Pictures 17 to 20 say their number a thousand times over (picture 18: 18000).
  void Start(TBoardOptions Options) {
    for (int n = 17; n <= 20; ++n) WriteWav(Dir / "images" / (std::to_string(n) + ".wav"), static_cast<int16_t>(n * 1000), 480);
    App.Backend->LendSurfaces = true;
    StartUp(Options);
    Form1->Show();
    App.App->ProcessMessages();
    App.Backend->Clock += 1;
    App.App->ProcessMessages();
    ASSERT_NE(Form1->Sounds(), nullptr);
    Form1->Sounds()->WaitDecoded();
    ASSERT_NE(Form1->Access(), nullptr);
  }
  void Advance(uint64_t Ms) {
    for (uint64_t t = 0; t < Ms; t += 10) {
      App.Backend->Clock += 10;
      App.App->ProcessMessages();
    }
  }
  void Key(K Kind, uint16_t Vk, uint32_t Mods = 0) { SendEvent(App, Form1, KeyEvent(Kind, Vk, Mods)); }
  void Tap(uint16_t Vk) {
    Key(K::KeyDown, Vk);
    Key(K::KeyUp, Vk);
  }
  void Joystick(K Kind, uint8_t Button) {
    TBackendEvent e;
    e.Kind = Kind;
    e.Switch = Button;  // for no window, as the backend sends it
    App.Backend->Post(e);
    App.App->ProcessMessages();
  }
  void Mouse(K Kind, int X, int Y) { SendEvent(App, Form1, Pointer.Event(Kind, X, Y)); }
  int Highlighted() const {
    const TControl* c = Form1->Access()->Highlighted();
    return c ? static_cast<int>(c->Tag()) : 0;
  }
  // The pictures' numbers, the top one first.
  std::vector<int> Stacking() const {
    std::vector<int> out;
    for (TVOLPDesignButton* b : Form1->Pictures()) out.push_back(static_cast<int>(b->Tag()));
    return out;
  }
  TVOLPDesignButton* Picture(int N) const {
    for (TVOLPDesignButton* b : Form1->Pictures())
      if (b->Tag() == N) return b;
    return nullptr;
  }
  std::vector<int> Played() const { return PlayedStarts(*App.Backend); }
  // Without the stops: the first highlight's sound is asked for while the sounds are still decoded,
  // which stops the silence first.
  std::vector<int> Said() const {
    std::vector<int> out = Played();
    out.erase(std::remove(out.begin(), out.end(), 0), out.end());
    return out;
  }
  uint32_t ScreenPixel(int X, int Y) const {
    for (THeadlessWindow* w : App.Backend->Windows())
      if (w && w->Id() == Form1->Window()->Id()) return w->ScreenPixel(X, Y);
    return 0xFFFFFFFFu;
  }

  TPointerState Pointer;
};

std::vector<int> Cascade() {
  std::vector<int> out;
  for (int n = 20; n >= 1; --n) out.push_back(n);
  return out;
}

TEST_F(Access, AutomaticScanningFramesThePicturesFromTheTopAndASwitchPressesTheFramedOne) {
  TBoardOptions o;
  o.Scan = TScanMode::Auto;
  o.ScanTime = 0.5;
  Start(o);
  EXPECT_TRUE(App.Backend->SwitchesWatched);
  // The top picture first, for half as long again.
  EXPECT_EQ(Highlighted(), 20);
  const TScanFrame* frame = Form1->Access()->Frame();
  ASSERT_TRUE(frame->Visible());
  EXPECT_EQ(frame->BoundsRect().Left, Picture(20)->Left() - TScanFrame::kWidth);
  Advance(740);
  EXPECT_EQ(Highlighted(), 20);
  Advance(20);
  EXPECT_EQ(Highlighted(), 19);
  // Seen whole while framed: on top, with the frame above it; the picture before is back in its place.
  std::vector<int> lifted = Cascade();
  std::rotate(lifted.begin(), lifted.begin() + 1, lifted.begin() + 2);
  EXPECT_EQ(Stacking(), lifted);
  EXPECT_EQ(Form1->Controls(Form1->ControlCount() - 1), frame);
  // The frame's colours: black outside, yellow in the middle, around the picture.
  const TRect p = Picture(19)->BoundsRect();
  EXPECT_EQ(ScreenPixel(p.Left - TScanFrame::kWidth, p.Top + 50), 0x000000u);
  EXPECT_EQ(ScreenPixel(p.Left - TScanFrame::kWidth + TScanFrame::kOuter + 1, p.Top + 50), 0xFFFF00u);
  Advance(500);
  EXPECT_EQ(Highlighted(), 18);
  Form1->SetActiveControl(Picture(3));  // the keys must not reach the focused picture
  Tap(VK_SPACE);
  // The press: pressed for a moment, then its click and its sound; the highlight starts again at the top.
  EXPECT_EQ(Highlighted(), 20);
  EXPECT_EQ(Stacking(), Cascade());
  Advance(200);
  EXPECT_EQ(Played(), (std::vector<int>{18000}));
}

TEST_F(Access, TheFrameIsAsWideAtEveryScale) {
  TBoardOptions o;
  o.Scan = TScanMode::Step;
  o.Scale = 2;
  Start(o);
  ASSERT_EQ(Highlighted(), 20);
  // Device pixels, across the frame's left band beside picture 20: black, yellow, black, twice as wide.
  const TRect p = Picture(20)->BoundsRect();
  const int y = 2 * (p.Top + 50), left = 2 * (p.Left - TScanFrame::kWidth);
  std::vector<uint32_t> across;
  for (int x = left; x < 2 * p.Left; ++x) across.push_back(ScreenPixel(x, y));
  std::vector<uint32_t> want(2 * TScanFrame::kOuter, 0x000000u);
  want.insert(want.end(), 2 * (TScanFrame::kWidth - TScanFrame::kOuter - TScanFrame::kInner), 0xFFFF00u);
  want.insert(want.end(), 2 * TScanFrame::kInner, 0x000000u);
  EXPECT_EQ(across, want);
}

TEST_F(Access, AfterThreeRoundsWithoutAPressItRestsUntilTheNextPressWhichSelectsNothing) {
  TBoardOptions o;
  o.Scan = TScanMode::Auto;
  o.ScanTime = 0.3;
  Start(o);
  // A round of twenty: 0.45 s on the first, 0.3 s on each other.
  Advance(3 * (450 + 19 * 300) + 20);
  EXPECT_EQ(Highlighted(), 0);
  EXPECT_FALSE(Form1->Access()->Frame()->Visible());
  EXPECT_EQ(Stacking(), Cascade());
  Advance(5000);
  Tap(VK_RETURN);
  EXPECT_EQ(Highlighted(), 20);
  Advance(300);
  EXPECT_TRUE(Played().empty());
}

TEST_F(Access, StepScanningByKeysAndByAJoysticksButtons) {
  TBoardOptions o;
  o.Scan = TScanMode::Step;
  o.Debounce = 0;
  Start(o);
  Advance(5000);
  EXPECT_EQ(Highlighted(), 20);  // moves only on the switch
  Tap(VK_TAB);
  EXPECT_EQ(Highlighted(), 19);
  Joystick(K::SwitchDown, 3);  // any other button moves
  Joystick(K::SwitchUp, 3);
  EXPECT_EQ(Highlighted(), 18);
  // A key held does not repeat.
  Key(K::KeyDown, VK_TAB);
  SendEvent(App, Form1, KeyEvent(K::KeyDown, VK_TAB, 0, true));
  SendEvent(App, Form1, KeyEvent(K::KeyDown, VK_TAB, 0, true));
  Key(K::KeyUp, VK_TAB);
  EXPECT_EQ(Highlighted(), 17);
  // Shift+Tab is still the grown-ups' key, not a switch.
  Key(K::KeyDown, VK_TAB, kModShift);
  EXPECT_EQ(Highlighted(), 17);
  Joystick(K::SwitchDown, 0);  // the first button selects
  Joystick(K::SwitchUp, 0);
  Advance(200);
  EXPECT_EQ(Played(), (std::vector<int>{17000}));
  EXPECT_EQ(Highlighted(), 20);
}

TEST_F(Access, AcceptanceDebounceAndTheSpokenHighlight) {
  TBoardOptions o;
  o.Scan = TScanMode::Step;
  o.Accept = 0.2;
  o.ScanSpeak = true;
  Start(o);
  // The highlight says the first picture as it reaches it.
  EXPECT_EQ(Said(), (std::vector<int>{20000}));
  Key(K::KeyDown, VK_TAB);
  Advance(100);
  Key(K::KeyUp, VK_TAB);  // too short
  EXPECT_EQ(Highlighted(), 20);
  Key(K::KeyDown, VK_TAB);
  Advance(200);
  EXPECT_EQ(Highlighted(), 19);
  Key(K::KeyUp, VK_TAB);
  EXPECT_EQ(Said(), (std::vector<int>{20000, 19000}));
  // Within the switches' debounce (0.3 s from the last counted move) a press is not heard.
  Key(K::KeyDown, VK_TAB);
  Advance(250);
  Key(K::KeyUp, VK_TAB);
  EXPECT_EQ(Highlighted(), 19);
  Advance(400);
  Key(K::KeyDown, VK_SPACE);
  Advance(250);
  Key(K::KeyUp, VK_SPACE);
  Advance(200);
  // The selection says it again, and the new round's first picture speaks.
  EXPECT_EQ(Said(), (std::vector<int>{20000, 19000, 20000, 19000}));
}

TEST_F(Access, RestingThePointerPressesOnceWithARingAndAgainOnlyAfterLeaving) {
  TBoardOptions o;
  o.Dwell = 1.0;
  Start(o);
  const TDwellRing* ring = Form1->Access()->Ring();
  const TPoint on20{520, 500};
  Mouse(K::MouseMove, on20.X, on20.Y);
  const uint32_t middle = ScreenPixel(on20.X, on20.Y);
  Advance(500);
  ASSERT_TRUE(ring->Visible());
  EXPECT_NEAR(ring->Progress(), 0.5, 0.05);
  // On the picture, its middle open: the picture shows through, and the pointer finds the picture there.
  EXPECT_TRUE(Picture(20)->BoundsRect().Contains({ring->Left(), ring->Top()}));
  EXPECT_EQ(ScreenPixel(on20.X, on20.Y), middle);
  EXPECT_EQ(Form1->ControlAtPos(on20), Picture(20));
  // The top of the ring has filled; its bottom has not.
  const int cx = ring->Left() + TDwellRing::kSize / 2;
  EXPECT_EQ(ScreenPixel(cx + 3, ring->Top() + 6), 0xFFD800u);
  EXPECT_EQ(ScreenPixel(cx - 3, ring->Top() + TDwellRing::kSize - 7), 0x404040u);
  // Jitter within the radius keeps the count.
  Mouse(K::MouseMove, on20.X + 12, on20.Y - 12);
  Advance(520);
  EXPECT_FALSE(ring->Visible());
  Advance(200);
  EXPECT_EQ(Played(), (std::vector<int>{20000}));
  Advance(3000);
  Mouse(K::MouseMove, on20.X + 10, on20.Y - 10);
  Advance(3000);
  EXPECT_EQ(Played(), (std::vector<int>{20000}));
  // Off the picture and back: another press.
  Mouse(K::MouseMove, 5, 5);
  Mouse(K::MouseMove, on20.X, on20.Y);
  Advance(1200);
  EXPECT_EQ(Played(), (std::vector<int>{20000, 20000}));
  // A button held is a drag: it presses nothing by resting.
  Mouse(K::MouseMove, 30, 30);
  Mouse(K::MouseMove, on20.X, on20.Y);
  Mouse(K::MouseDown, on20.X, on20.Y);
  const std::vector<int> byThePress = Played();
  Advance(2000);
  Mouse(K::MouseMove, on20.X + 1, on20.Y);
  Advance(2000);
  EXPECT_EQ(Played(), byThePress);
  Mouse(K::MouseUp, on20.X + 1, on20.Y);
}

TEST_F(Access, ATouchOrClickCountsOnlyOnceHeldAndAShakingSecondTapIsNotHeard) {
  TBoardOptions o;
  o.Hold = 0.5;
  o.Debounce = 0.4;
  Start(o);
  // Too short: nothing.
  Mouse(K::MouseMove, 520, 500);
  Mouse(K::MouseDown, 520, 500);
  Advance(300);
  Mouse(K::MouseUp, 520, 500);
  Advance(600);
  EXPECT_TRUE(Played().empty());
  // Held: the press counts at its time, and the move meanwhile drags the picture from where it began.
  const TRect before = Picture(20)->BoundsRect();
  Mouse(K::MouseDown, 520, 500);
  Mouse(K::MouseMove, 540, 500);
  Advance(500);
  EXPECT_EQ(Played(), (std::vector<int>{20000}));
  Mouse(K::MouseMove, 560, 500);
  Mouse(K::MouseUp, 560, 500);
  EXPECT_EQ(Picture(20)->Left(), before.Left + 40);
  // A finger's second tap within the debounce of the counted press is not heard at all.
  SendEvent(App, Form1, FingerEvent(K::TouchDown, 7, 300, 300));
  SendEvent(App, Form1, FingerEvent(K::TouchUp, 7, 300, 300));
  Advance(1000);
  EXPECT_EQ(Played(), (std::vector<int>{20000}));
}

TEST_F(Access, NoOptionNoAccess) {
  StartUp({});
  EXPECT_EQ(Form1->Access(), nullptr);
  EXPECT_FALSE(App.Backend->SwitchesWatched);
}

}  // namespace
