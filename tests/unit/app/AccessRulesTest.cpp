#include "app/AccessRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One step of a switch's story: at Time, Down, Up or a Tick, and whether a press counted then.
struct TSwitchStep {
  uint64_t Time;
  char What;  // 'D' down, 'U' up, 'T' tick
  bool Counts;
};

struct TSwitchCase {
  const char* Name;
  uint64_t AcceptMs, DebounceMs;
  std::vector<TSwitchStep> Steps;
};

TEST(SwitchFilter, AcceptanceDebounceAndNoRepeat) {
  const TSwitchCase cases[] = {
      {"a plain press counts at once", 0, 300, {{0, 'D', true}, {80, 'U', false}}},
      {"a held switch does not repeat", 0, 0, {{0, 'D', true}, {500, 'D', false}, {900, 'D', false}, {950, 'U', false},
                                                 {1000, 'D', true}}},
      {"a bounce within the debounce is not heard", 0, 300,
       {{0, 'D', true}, {40, 'U', false}, {120, 'D', false}, {150, 'U', false}, {299, 'D', false}, {310, 'U', false},
        {300 + 20, 'D', true}}},
      {"debounce counts from the press that counted, not the ignored one", 0, 300,
       {{0, 'D', true}, {50, 'U', false}, {250, 'D', false}, {260, 'U', false}, {400, 'D', true}}},
      {"acceptance: held long enough counts at its time", 500, 0,
       {{0, 'D', false}, {499, 'T', false}, {500, 'T', true}, {600, 'T', false}, {700, 'U', false}}},
      {"acceptance: let go too soon counts nothing", 500, 0,
       {{0, 'D', false}, {300, 'U', false}, {600, 'T', false}, {1000, 'D', false}, {1500, 'T', true}}},
      {"acceptance and debounce together", 200, 1000,
       {{0, 'D', false}, {200, 'T', true}, {250, 'U', false}, {300, 'D', false}, {500, 'T', false},
        {600, 'U', false}, {1100, 'D', false}, {1300, 'T', true}}},
  };
  for (const TSwitchCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSwitchFilter filter(c.AcceptMs, c.DebounceMs);
    for (const TSwitchStep& s : c.Steps) {
      SCOPED_TRACE(std::to_string(s.Time) + s.What);
      bool counted = false;
      if (s.What == 'D') counted = filter.Down(s.Time);
      if (s.What == 'U') filter.Up(s.Time);
      if (s.What == 'T') counted = filter.Tick(s.Time);
      EXPECT_EQ(counted, s.Counts);
    }
  }
}

TEST(SwitchFilter, SaysWhenItNeedsTheClock) {
  TSwitchFilter filter(400, 0);
  EXPECT_FALSE(filter.Due());
  filter.Down(1000);
  EXPECT_EQ(filter.Due(), 1400u);
  EXPECT_TRUE(filter.Tick(1400));
  EXPECT_FALSE(filter.Due());
}

TEST(Scanner, AutomaticStepsTheFirstPictureLongerAndPausesAfterThreeRounds) {
  TScanner scan(TScanner::TMode::Auto, 1000);
  scan.Start(3, 0);
  // A round: 1500 on the first, 1000 on each other; 3500 in all.
  const std::pair<uint64_t, int> timeline[] = {
      {0, 0},     {1499, 0},  {1500, 1},  {2499, 1},  {2500, 2},  {3499, 2},  {3500, 0},  {4999, 0},
      {5000, 1},  {7000, 0},  {10499, 2}, {10500, -1}, {20000, -1},
  };
  for (const auto& [time, at] : timeline) {
    SCOPED_TRACE(time);
    scan.Tick(time);
    EXPECT_EQ(scan.Highlight(), at);
  }
  EXPECT_TRUE(scan.Paused());
  EXPECT_FALSE(scan.Due());
  // The press after the pause starts it again and selects nothing.
  EXPECT_EQ(scan.Select(3, 21000), std::nullopt);
  EXPECT_EQ(scan.Highlight(), 0);
  EXPECT_EQ(scan.Due(), 22500u);
}

TEST(Scanner, ASelectionTakesTheHighlightedPictureAndStartsAgainAtTheFirst) {
  TScanner scan(TScanner::TMode::Auto, 500);
  scan.Start(20, 0);
  scan.Tick(750);   // second picture
  scan.Tick(1250);  // third
  ASSERT_EQ(scan.Highlight(), 2);
  EXPECT_EQ(scan.Select(20, 1300), 2);
  EXPECT_EQ(scan.Highlight(), 0);
  EXPECT_EQ(scan.Due(), 1300u + 750u);
  // A press resets the rounds: three more whole rounds before it pauses.
  for (uint64_t t = 1300; t < 1300 + 3 * (750 + 19 * 500) - 1; t += 100) scan.Tick(t);
  EXPECT_FALSE(scan.Paused());
  scan.Tick(1300 + 3 * (750 + 19 * 500));
  EXPECT_TRUE(scan.Paused());
}

TEST(Scanner, StepScanningMovesOnlyOnTheMoveSwitch) {
  TScanner scan(TScanner::TMode::Step, 1000);
  scan.Start(3, 0);
  EXPECT_FALSE(scan.Tick(100000));
  EXPECT_EQ(scan.Highlight(), 0);
  EXPECT_FALSE(scan.Due());
  const int expected[] = {1, 2, 0, 1};
  for (const int at : expected) {
    scan.Move(3, 0);
    EXPECT_EQ(scan.Highlight(), at);
  }
  EXPECT_EQ(scan.Select(3, 0), 1);
  EXPECT_EQ(scan.Highlight(), 0);
  // Fewer pictures than the highlight's place: it starts again and selects nothing.
  scan.Move(3, 0);
  scan.Move(3, 0);
  EXPECT_EQ(scan.Select(1, 0), std::nullopt);
  EXPECT_EQ(scan.Highlight(), 0);
}

TEST(Scanner, NothingToScan) {
  TScanner scan(TScanner::TMode::Auto, 1000);
  scan.Start(0, 0);
  EXPECT_EQ(scan.Highlight(), -1);
  EXPECT_FALSE(scan.Tick(5000));
  EXPECT_EQ(scan.Select(0, 0), std::nullopt);
}

struct TDwellStep {
  uint64_t Time;
  char What;  // 'M' move (to P over Target), 'L' leave, 'T' tick
  TPoint P;
  int Target;
  int Pressed;  // the tick's result
};

TEST(Dwell, RestingPressesJitterIsForgivenAndItReArmsOnlyAfterLeaving) {
  const struct {
    const char* Name;
    std::vector<TDwellStep> Steps;
  } cases[] = {
      {"a rest of the whole time presses once",
       {{0, 'M', {100, 100}, 5, 0}, {999, 'T', {}, 0, 0}, {1000, 'T', {}, 0, 5}, {1500, 'T', {}, 0, 0},
        {5000, 'T', {}, 0, 0}}},
      {"jitter within the radius keeps the count",
       {{0, 'M', {100, 100}, 5, 0}, {300, 'M', {114, 114}, 5, 0}, {600, 'M', {88, 100}, 5, 0},
        {1000, 'T', {}, 0, 5}}},
      {"a move beyond the radius starts again",
       {{0, 'M', {100, 100}, 5, 0}, {600, 'M', {121, 100}, 5, 0}, {1000, 'T', {}, 0, 0}, {1600, 'T', {}, 0, 5}}},
      {"another picture starts again",
       {{0, 'M', {100, 100}, 5, 0}, {600, 'M', {102, 100}, 6, 0}, {1000, 'T', {}, 0, 0}, {1600, 'T', {}, 0, 6}}},
      {"no picture, no press", {{0, 'M', {100, 100}, 0, 0}, {5000, 'T', {}, 0, 0}}},
      {"after a press, staying still presses no more; leaving and coming back does",
       {{0, 'M', {100, 100}, 5, 0}, {1000, 'T', {}, 0, 5}, {1200, 'M', {110, 100}, 5, 0}, {3000, 'T', {}, 0, 0},
        {3100, 'M', {400, 400}, 0, 0}, {3200, 'M', {110, 100}, 5, 0}, {4200, 'T', {}, 0, 5}}},
      {"after a press, moving beyond the radius on the same picture re-arms",
       {{0, 'M', {100, 100}, 5, 0}, {1000, 'T', {}, 0, 5}, {1100, 'M', {150, 100}, 5, 0}, {2099, 'T', {}, 0, 0},
        {2100, 'T', {}, 0, 5}}},
      {"leaving the window calls it off",
       {{0, 'M', {100, 100}, 5, 0}, {500, 'L', {}, 0, 0}, {2000, 'T', {}, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDwell dwell(1000, 20);
    for (const TDwellStep& s : c.Steps) {
      SCOPED_TRACE(std::to_string(s.Time) + s.What);
      if (s.What == 'M') dwell.Move(s.P, s.Target, s.Time);
      if (s.What == 'L') dwell.Leave();
      if (s.What == 'T') {
        EXPECT_EQ(dwell.Tick(s.Time), s.Pressed);
      }
    }
  }
}

TEST(Dwell, TheRingFillsWithTheTime) {
  TDwell dwell(2000, 20);
  EXPECT_EQ(dwell.Resting(), 0);
  dwell.Move({10, 10}, 3, 1000);
  EXPECT_EQ(dwell.Resting(), 3);
  EXPECT_DOUBLE_EQ(dwell.Progress(1000), 0.0);
  EXPECT_DOUBLE_EQ(dwell.Progress(1500), 0.25);
  EXPECT_DOUBLE_EQ(dwell.Progress(3000), 1.0);
  EXPECT_EQ(dwell.Due(), 3000u);
  EXPECT_EQ(dwell.Tick(3000), 3);
  EXPECT_EQ(dwell.Resting(), 0);
  EXPECT_DOUBLE_EQ(dwell.Progress(3500), 0.0);
}

TEST(PressFilter, HoldAndDebounceForTouchesAndClicks) {
  using V = TPressFilter::TVerdict;
  {
    SCOPED_TRACE("debounce only");
    TPressFilter f(0, 300);
    EXPECT_EQ(f.Down(0, 0), V::Pass);
    EXPECT_EQ(f.Down(200, 0), V::Ignore);  // a shaking hand's second tap
    EXPECT_EQ(f.Down(250, 1), V::Pass);    // a second finger while the first is held
    EXPECT_EQ(f.Down(600, 0), V::Pass);
  }
  {
    SCOPED_TRACE("hold: every press waits; debounce counts from the press that counted");
    TPressFilter f(800, 300);
    EXPECT_EQ(f.Down(0, 0), V::Wait);
    f.Counted(0);
    EXPECT_EQ(f.Down(900, 0), V::Wait);  // 900 after the counted one
    EXPECT_EQ(f.Down(1000, 0), V::Wait);  // the one at 900 never counted
    f.Counted(1000);
    EXPECT_EQ(f.Down(1100, 0), V::Ignore);
  }
  {
    SCOPED_TRACE("neither: everything passes");
    TPressFilter f(0, 0);
    EXPECT_EQ(f.Down(0, 0), V::Pass);
    EXPECT_EQ(f.Down(0, 0), V::Pass);
  }
}

}  // namespace
