// The way out of a locked board: Shift, Ctrl and Escape held together, with no other key, for two
// seconds. A child's hand on the keyboard does not find it; a grown-up sees the countdown and may let go.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/core/Controls.h"
#include "platform/ui/core/ExtCtrls.h"

class TLockCountdown : public TCustomControl {
 public:
  static constexpr uint64_t kHoldMs = 2000;

  // Shown on top of Form's other controls while it counts; OnEnd runs when the hold is complete.
  TLockCountdown(TCustomForm& Form, std::function<void()> OnEnd);

  // A key was pressed. Escape with Shift and Ctrl as the only other keys held starts the countdown
  // (true: the press is taken); any other press calls a running countdown off.
  bool KeyPressed(uint16_t Key);
  bool Counting() const { return FCounting; }
  // What is left of the hold, 0 to kHoldMs.
  uint64_t RemainingMs() const;

  void Paint() override;

 private:
  bool OnlyTheThreeHeld() const;
  void Tick();
  void Stop();

  TCustomForm& FForm;
  std::function<void()> FOnEnd;
  TTimer* FTimer;
  bool FCounting = false;
  uint64_t FStart = 0;
};
