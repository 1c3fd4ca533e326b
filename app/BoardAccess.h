// The board for children who cannot use a mouse the usual way: switch scanning, dwell, and touches and
// clicks that must be held or are not heard twice. It watches the events before the form (an input
// filter), keeps the rules' state machines (AccessRules.h) on the application's clock, and draws the
// scanning frame and the dwell ring. Made only when one of its options is on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/AccessRules.h"
#include "app/BoardOptions.h"
#include "platform/backend/Backend.h"
#include "platform/ui/core/ExtCtrls.h"
#include "platform/ui/core/Forms.h"
#include "platform/ui/core/Seams.h"

class TScanFrame;
class TDwellRing;

class TBoardAccess : public IInputFilter {
 public:
  struct THooks {
    // The pictures, the top one first: the scanning order, and what a pointer may rest on.
    std::function<std::vector<TControl*>()> Pictures;
    // What a press of the picture does (its look, its sound, its click).
    std::function<void(TControl*)> Press;
    // The picture's sound alone, as the highlight reaches it.
    std::function<void(TControl*)> Speak;
  };

  // Whether Options ask for anything of this.
  static bool Wanted(const TBoardOptions& Options);

  TBoardAccess(TCustomForm& Form, const TBoardOptions& Options, THooks Hooks);
  ~TBoardAccess() override;
  TBoardAccess(const TBoardAccess&) = delete;
  TBoardAccess& operator=(const TBoardAccess&) = delete;

  // Begins scanning (the first picture highlighted). Made once the pictures are there.
  void Start();

  bool FilterEvent(const TBackendEvent& Event) override;

  // The picture the scanning highlight is on, or null.
  TControl* Highlighted() const;
  TScanFrame* Frame() const { return FFrame; }
  TDwellRing* Ring() const { return FRing; }

 private:
  bool SwitchEvent(const TBackendEvent& Event);
  void Switched(bool Select);
  bool PointerEvent(const TBackendEvent& Event);
  void RestOn(const TBackendEvent& Event);
  // The highlight is now on the scanner's picture (or none).
  void ShowHighlight();
  // The lifted picture back where it lay.
  void Restack();
  void Tick();
  void Reschedule();
  uint64_t Now() const;
  int NumberOf(const TControl* Picture) const;
  TControl* PictureNumbered(int N) const;

  TCustomForm& FForm;
  TBoardOptions FOptions;
  THooks FHooks;
  // The pictures, which live as long as the board: what the pointer may rest on, looked up without a
  // search of the form's controls on every move.
  std::vector<TControl*> FPictures;
  TTimer* FTimer;
  // Scanning.
  std::optional<TScanner> FScanner;
  std::vector<TControl*> FOrder;  // the round's pictures, the top first
  TScanFrame* FFrame = nullptr;
  TControl* FRaised = nullptr;    // the highlighted picture, lifted to the top for as long
  int FRaisedFrom = -1;           // and where it lay
  TSwitchFilter FSelect, FMove;
  std::map<uint16_t, bool> FKeysDown;  // switch keys held, so their releases are taken too
  // Dwell.
  std::optional<TDwell> FDwell;
  TDwellRing* FRing = nullptr;
  // Touches and clicks that must be held or come too soon.
  std::optional<TPressFilter> FPresses;
  struct TWaiting {
    TBackendEvent Down;
    std::optional<TBackendEvent> Moved;
    uint64_t At = 0;
  };
  std::map<int64_t, TWaiting> FWaiting;  // by finger; the mouse is kMouse
  std::map<int64_t, bool> FIgnored;      // presses ignored until their release
  int FHeld = 0;                          // presses that counted and are held
  static constexpr int64_t kMouse = -1;
};
