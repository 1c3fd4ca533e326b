// The rules by which a child who cannot use a mouse the usual way presses a picture: switches that
// must be held a while and are not heard twice, a highlight that steps through the pictures, a pointer
// that presses by resting, a touch that counts only once held. Each is a pure state machine on a clock
// in milliseconds, so the board drives it from its events and timers and the tests from a table.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/graphics/Types.h"

// One switch (or one role of switches: select, move). A press counts once it has been held AcceptMs,
// unless it comes within DebounceMs of the last press that counted; a held switch never repeats.
class TSwitchFilter {
 public:
  TSwitchFilter(uint64_t AcceptMs, uint64_t DebounceMs) : FAcceptMs(AcceptMs), FDebounceMs(DebounceMs) {}

  // The switch went down at Now; true when the press counts at once (no acceptance time).
  bool Down(uint64_t Now);
  void Up(uint64_t Now);
  // True once, when a held press reaches its acceptance time at Now.
  bool Tick(uint64_t Now);
  // When Tick has something to do; nullopt while nothing waits.
  std::optional<uint64_t> Due() const;

 private:
  bool Count(uint64_t Now);

  uint64_t FAcceptMs, FDebounceMs;
  bool FHeld = false;
  bool FWaiting = false;  // held, not counted yet
  uint64_t FDownAt = 0;
  std::optional<uint64_t> FLastCounted;
};

// The highlight of switch scanning over Count pictures (0 the first of a round). Automatic scanning
// moves it every StepMs (the first picture of a round keeps it half as long again) and pauses after
// three rounds without a press; step scanning moves it only on Move.
class TScanner {
 public:
  static constexpr int kRoundsBeforePause = 3;

  enum class TMode : uint8_t { Auto, Step };
  TScanner(TMode Mode, uint64_t StepMs) : FMode(Mode), FStepMs(StepMs) {}

  // Begins at the first picture at Now.
  void Start(int Count, uint64_t Now);
  // The picture highlighted, or -1 (paused, or nothing to scan).
  int Highlight() const { return FPaused ? -1 : FAt; }
  bool Paused() const { return FPaused; }
  // Automatic scanning: moves the highlight as the time says; true when it moved or paused.
  bool Tick(uint64_t Now);
  std::optional<uint64_t> Due() const;
  // The select switch: returns the picture selected, the highlight starting again at the first. A
  // paused scanning starts again instead and selects nothing. Count may have changed since.
  std::optional<int> Select(int Count, uint64_t Now);
  // The move switch of step scanning: the next picture, round and round.
  void Move(int Count, uint64_t Now);

 private:
  void Enter(int At, uint64_t Now);

  TMode FMode;
  uint64_t FStepMs;
  int FCount = 0;
  int FAt = -1;
  bool FPaused = false;
  int FRounds = 0;  // whole rounds gone by without a press
  uint64_t FDue = 0;
};

// Dwell selection: the pointer resting on one target (a picture's number, 0 none) for DwellMs within
// Radius of where it came to rest presses it. Afterwards the same target presses again only once the
// pointer has left it or moved further than Radius.
class TDwell {
 public:
  TDwell(uint64_t DwellMs, int Radius) : FDwellMs(DwellMs), FRadius(Radius) {}

  // The pointer is at P over Target at Now.
  void Move(TPoint P, int Target, uint64_t Now);
  // The pointer left the window, or a button is down (a drag is the button's, not the dwell's).
  void Leave();
  // The target pressed at Now, or 0.
  int Tick(uint64_t Now);
  std::optional<uint64_t> Due() const;
  // The target the ring is drawn on (0 none) and how full it is, 0 to 1.
  int Resting() const { return FArmed ? FTarget : 0; }
  double Progress(uint64_t Now) const;
  TPoint RestingAt() const { return FAnchor; }

 private:
  bool Far(TPoint P) const;

  uint64_t FDwellMs;
  int FRadius;
  int FTarget = 0;
  TPoint FAnchor{};
  uint64_t FSince = 0;
  bool FArmed = false;  // counting toward a press; false after one until the pointer leaves or moves away
};

// Touches and clicks that forgive: a press counts only once held HoldMs (a shorter one does nothing),
// and one that begins within DebounceMs of the last counted press's start is ignored while no other
// press is held (a shaking hand's second tap; a pinch's second finger still counts).
class TPressFilter {
 public:
  TPressFilter(uint64_t HoldMs, uint64_t DebounceMs) : FHoldMs(HoldMs), FDebounceMs(DebounceMs) {}

  enum class TVerdict : uint8_t { Pass, Wait, Ignore };
  // A press began at Now while Others presses were held: Pass (it counts now), Wait (counts at
  // Now + HoldMs if still held) or Ignore (its moves and release are ignored too).
  TVerdict Down(uint64_t Now, int Others);
  // A waiting press reached its time: it counts from now.
  void Counted(uint64_t DownAt);
  uint64_t HoldMs() const { return FHoldMs; }

 private:
  uint64_t FHoldMs, FDebounceMs;
  std::optional<uint64_t> FLastCounted;
};
