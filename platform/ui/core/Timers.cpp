// TTimer and the application's part of it: which timers are due, and how long the loop may sleep.
#include <algorithm>
#include <limits>

#include "platform/ui/core/ExtCtrls.h"
#include "platform/ui/core/Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  if (Application) Application->AddTimer(this);
  Restart();
}

TTimer::~TTimer() {
  if (Application) Application->RemoveTimer(this);
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  Restart();
}

void TTimer::Restart() { FDue = (Application ? Application->TickCount() : 0) + FInterval; }

void TTimer::Fire(uint64_t Now) {
  FDue = Now + FInterval;
  if (OnTimer) OnTimer(this);
}

void TApplication::AddTimer(TTimer* Timer) {
  if (std::find(FTimers.begin(), FTimers.end(), Timer) == FTimers.end()) FTimers.push_back(Timer);
}

void TApplication::RemoveTimer(TTimer* Timer) { FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), Timer), FTimers.end()); }

void TApplication::FireTimers() {
  const uint64_t now = TickCount();
  // A handler may free or start timers: walk a copy, and skip the ones that went meanwhile.
  const std::vector<TTimer*> timers = FTimers;
  for (TTimer* t : timers) {
    if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end()) continue;
    if (!t->Running() || t->Due() > now) continue;
    try {
      t->Fire(now);
    } catch (const std::exception& e) {
      HandleException(e);
    }
  }
}

std::optional<uint32_t> TApplication::TimeToNextTimer() {
  std::optional<uint64_t> due;
  for (const TTimer* t : FTimers)
    if (t->Running()) due = std::min(due.value_or(std::numeric_limits<uint64_t>::max()), t->Due());
  if (!due) return std::nullopt;
  const uint64_t now = TickCount();
  return static_cast<uint32_t>(std::min<uint64_t>(*due > now ? *due - now : 0, std::numeric_limits<int32_t>::max()));
}
