// TTimer: runs OnTimer every Interval milliseconds on the application's clock, from its event loop.
#pragma once

#include <cstdint>

#include "platform/ui/core/Classes.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Milliseconds; 0 stops the timer as Enabled false does.
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);

  TNotifyEvent OnTimer;

  // The application's side: when the timer is due next, if it runs at all.
  bool Running() const { return FEnabled && FInterval > 0 && OnTimer != nullptr; }
  uint64_t Due() const { return FDue; }
  // Runs OnTimer and sets the next time, counted from Now.
  void Fire(uint64_t Now);

 private:
  void Restart();

  bool FEnabled = true;
  uint32_t FInterval = 1000;
  uint64_t FDue = 0;
};
