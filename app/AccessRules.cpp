#include "app/AccessRules.h"

#include <algorithm>
#include <cmath>

bool TSwitchFilter::Count(uint64_t Now) {
  // Debounce counts from the last press that counted: a tremor's second press comes soon after it.
  if (FLastCounted && Now - *FLastCounted < FDebounceMs) return false;
  FLastCounted = Now;
  return true;
}

bool TSwitchFilter::Down(uint64_t Now) {
  if (FHeld) return false;  // a repeat, or a second down without an up
  FHeld = true;
  FDownAt = Now;
  if (FAcceptMs > 0) {
    FWaiting = true;
    return false;
  }
  return Count(Now);
}

void TSwitchFilter::Up(uint64_t) {
  FHeld = false;
  FWaiting = false;
}

bool TSwitchFilter::Tick(uint64_t Now) {
  if (!FWaiting || Now < FDownAt + FAcceptMs) return false;
  FWaiting = false;
  return Count(Now);
}

std::optional<uint64_t> TSwitchFilter::Due() const {
  if (!FWaiting) return std::nullopt;
  return FDownAt + FAcceptMs;
}

void TScanner::Enter(int At, uint64_t Now) {
  FAt = At;
  // The first picture of a round keeps the highlight half as long again: the child's time to get ready.
  FDue = Now + (At == 0 ? FStepMs * 3 / 2 : FStepMs);
}

void TScanner::Start(int Count, uint64_t Now) {
  FCount = Count;
  FPaused = Count <= 0;
  FRounds = 0;
  if (Count > 0) Enter(0, Now);
  else FAt = -1;
}

bool TScanner::Tick(uint64_t Now) {
  if (FMode != TMode::Auto || FPaused || FCount <= 0) return false;
  bool moved = false;
  while (!FPaused && Now >= FDue) {
    moved = true;
    const uint64_t from = FDue;
    if (FAt + 1 >= FCount) {
      if (++FRounds >= kRoundsBeforePause) {
        FPaused = true;
        break;
      }
      Enter(0, from);
    } else {
      Enter(FAt + 1, from);
    }
  }
  return moved;
}

std::optional<uint64_t> TScanner::Due() const {
  if (FMode != TMode::Auto || FPaused || FCount <= 0) return std::nullopt;
  return FDue;
}

std::optional<int> TScanner::Select(int Count, uint64_t Now) {
  if (FPaused || FAt < 0 || FAt >= Count) {
    Start(Count, Now);
    return std::nullopt;
  }
  const int selected = FAt;
  Start(Count, Now);
  return selected;
}

void TScanner::Move(int Count, uint64_t Now) {
  if (FPaused || Count != FCount || FAt < 0) {
    Start(Count, Now);
    return;
  }
  FRounds = 0;
  Enter((FAt + 1) % FCount, Now);
}

bool TDwell::Far(TPoint P) const {
  const double dx = P.X - FAnchor.X, dy = P.Y - FAnchor.Y;
  return std::sqrt(dx * dx + dy * dy) > FRadius;
}

void TDwell::Move(TPoint P, int Target, uint64_t Now) {
  if (Target != FTarget || Far(P)) {
    // A new place to rest: counting starts again, a press made here before no longer holds it back.
    FTarget = Target;
    FAnchor = P;
    FSince = Now;
    FArmed = Target != 0;
  }
}

void TDwell::Leave() {
  FTarget = 0;
  FArmed = false;
}

int TDwell::Tick(uint64_t Now) {
  if (!FArmed || Now < FSince + FDwellMs) return 0;
  FArmed = false;
  return FTarget;
}

std::optional<uint64_t> TDwell::Due() const {
  if (!FArmed) return std::nullopt;
  return FSince + FDwellMs;
}

double TDwell::Progress(uint64_t Now) const {
  if (!FArmed || FDwellMs == 0) return 0;
  return std::clamp(static_cast<double>(Now - std::min(Now, FSince)) / static_cast<double>(FDwellMs), 0.0, 1.0);
}

TPressFilter::TVerdict TPressFilter::Down(uint64_t Now, int Others) {
  if (Others == 0 && FLastCounted && Now - *FLastCounted < FDebounceMs) return TVerdict::Ignore;
  if (FHoldMs > 0) return TVerdict::Wait;
  FLastCounted = Now;
  return TVerdict::Pass;
}

void TPressFilter::Counted(uint64_t DownAt) { FLastCounted = DownAt; }
