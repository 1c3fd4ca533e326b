// The grown-ups' way out: one press of Shift+Ctrl+Escape, or under the lock a two-second hold of those
// three keys and no other; and a locked board that cannot be minimised away.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "BoardFolder.h"
#include "app/LockCountdown.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/backend/VirtualKeys.h"
#include "support/HeadlessApp.h"
#include "support/InputEvents.h"

namespace {

using K = TBackendEventKind;

class LockTest : public TBoardFolderTest {
 protected:
  void Start(bool Lock) {
    TBoardOptions options;
    options.Lock = Lock;
    StartUp(options);
    Form1->Show();
    App.App->ProcessMessages();
  }
  // Presses go down in order, each with the modifiers held by then.
  void Press(uint16_t Vk) {
    if (Vk == VK_SHIFT) Mods |= kModShift;
    if (Vk == VK_CONTROL) Mods |= kModCtrl;
    SendEvent(App, Form1, KeyEvent(K::KeyDown, Vk, Mods));
  }
  void Release(uint16_t Vk) {
    if (Vk == VK_SHIFT) Mods &= ~kModShift;
    if (Vk == VK_CONTROL) Mods &= ~kModCtrl;
    SendEvent(App, Form1, KeyEvent(K::KeyUp, Vk, Mods));
  }
  void Advance(uint64_t Ms) {
    for (uint64_t t = 0; t < Ms; t += 50) {
      App.Backend->Clock += 50;
      App.App->ProcessMessages();
    }
  }
  TLockCountdown* Countdown() const {
    for (int i = 0; i < Form1->ControlCount(); ++i)
      if (auto* c = dynamic_cast<TLockCountdown*>(Form1->Controls(i))) return c;
    return nullptr;
  }

  uint32_t Mods = 0;
};

TEST_F(LockTest, WithoutTheLockOnePressEnds) {
  Start(false);
  EXPECT_EQ(Countdown(), nullptr);
  Press(VK_SHIFT);
  Press(VK_CONTROL);
  Press(VK_ESCAPE);
  EXPECT_TRUE(Application->Terminated());
}

struct THoldCase {
  const char* What;
  std::vector<uint16_t> Held;  // pressed in this order, then held
  uint64_t HoldMs;
  bool Ends;
};

class LockHoldTest : public LockTest, public ::testing::WithParamInterface<THoldCase> {};

TEST_P(LockHoldTest, OnlyTheThreeKeysHeldAloneForTwoSecondsEnd) {
  const THoldCase& c = GetParam();
  Start(true);
  ASSERT_NE(Countdown(), nullptr);
  for (uint16_t k : c.Held) Press(k);
  Advance(c.HoldMs);
  EXPECT_EQ(Application->Terminated(), c.Ends);
  // Let go: nothing more happens, however long one waits.
  for (auto k = c.Held.rbegin(); k != c.Held.rend(); ++k) Release(*k);
  Advance(3000);
  EXPECT_EQ(Application->Terminated(), c.Ends);
  EXPECT_FALSE(Countdown()->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Holds, LockHoldTest,
    ::testing::Values(THoldCase{"the three for two seconds", {VK_SHIFT, VK_CONTROL, VK_ESCAPE}, 2000, true},
                      THoldCase{"Ctrl first", {VK_CONTROL, VK_SHIFT, VK_ESCAPE}, 2100, true},
                      THoldCase{"a short press", {VK_SHIFT, VK_CONTROL, VK_ESCAPE}, 1500, false},
                      THoldCase{"a hand on the keyboard", {VK_CONTROL, VK_SHIFT, 'A', 'Z', 'X', VK_ESCAPE}, 3000, false},
                      THoldCase{"Alt as well", {VK_MENU, VK_SHIFT, VK_CONTROL, VK_ESCAPE}, 3000, false},
                      THoldCase{"Escape first", {VK_ESCAPE, VK_SHIFT, VK_CONTROL}, 3000, false}),
    [](const ::testing::TestParamInfo<THoldCase>& i) {
      std::string name;
      for (const char* p = i.param.What; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(LockTest, TheCountdownShowsWhileHeldAndLettingGoOrAnotherKeyCallsItOff) {
  Start(true);
  TLockCountdown* countdown = Countdown();
  ASSERT_NE(countdown, nullptr);
  EXPECT_FALSE(countdown->Visible());
  Press(VK_SHIFT);
  Press(VK_CONTROL);
  Press(VK_ESCAPE);
  Advance(1000);
  // On top of the pictures, in the middle, the time left drawn as a bar.
  EXPECT_TRUE(countdown->Visible());
  EXPECT_TRUE(countdown->Counting());
  EXPECT_EQ(Form1->Controls(Form1->ControlCount() - 1), countdown);
  EXPECT_NEAR(static_cast<double>(countdown->RemainingMs()), 1000, 100);
  Release(VK_CONTROL);
  Advance(100);
  EXPECT_FALSE(countdown->Visible());
  // Held again, then another key pressed and let go at once, between two looks at the keys.
  Press(VK_CONTROL);
  Release(VK_ESCAPE);
  Press(VK_ESCAPE);
  EXPECT_TRUE(countdown->Counting());
  SendEvent(App, Form1, KeyEvent(K::KeyDown, 'Q', Mods));
  SendEvent(App, Form1, KeyEvent(K::KeyUp, 'Q', Mods));
  EXPECT_FALSE(countdown->Counting());
  Advance(3000);
  EXPECT_FALSE(Application->Terminated());
  // The window losing the keyboard breaks the hold too.
  Release(VK_ESCAPE);
  Press(VK_ESCAPE);
  ASSERT_TRUE(countdown->Counting());
  TBackendEvent out;
  out.Kind = K::FocusOut;
  SendEvent(App, Form1, out);
  Advance(3000);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(countdown->Visible());
}

class LockMinimiseTest : public LockTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LockMinimiseTest, ALockedBoardComesBackWhenMinimised) {
  const bool lock = GetParam();
  Start(lock);
  THeadlessWindow* w = App.Backend->LastWindow();
  ASSERT_NE(w, nullptr);
  TBackendEvent e;
  e.Kind = K::Minimized;
  SendEvent(App, Form1, e);
  EXPECT_EQ(w->RestoreCount(), lock ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(LockedOrNot, LockMinimiseTest, ::testing::Bool());

}  // namespace
