#include "app/BoardAccess.h"

#include <algorithm>
#include <cmath>

#include "app/AccessOverlays.h"
#include "platform/ui/core/Application.h"

namespace {

using K = TBackendEventKind;

uint64_t Ms(double Seconds) { return static_cast<uint64_t>(std::llround(Seconds * 1000)); }

bool Holds(const std::vector<uint16_t>& Keys, uint16_t Key) {
  return std::find(Keys.begin(), Keys.end(), Key) != Keys.end();
}

// The switches' debounce where the parent gave none: a tremor's second press, not a quick child's.
constexpr double kSwitchDebounce = 0.3;
// How often the dwell ring is drawn again while it fills.
constexpr uint64_t kRingFrameMs = 33;
// The ring shows once a rest has begun, not under a pointer that only passes.
constexpr double kRingFrom = 0.1;

}  // namespace

bool TBoardAccess::Wanted(const TBoardOptions& O) {
  return O.Scan != TScanMode::Off || O.Dwell || O.Hold > 0 || O.Debounce.value_or(0) > 0;
}

TBoardAccess::TBoardAccess(TCustomForm& Form, const TBoardOptions& Options, THooks Hooks)
    : FForm(Form),
      FOptions(Options),
      FHooks(std::move(Hooks)),
      FPictures(FHooks.Pictures()),
      FTimer(new TTimer(&Form)),
      FSelect(Ms(Options.Accept), Ms(Options.Debounce.value_or(kSwitchDebounce))),
      FMove(Ms(Options.Accept), Ms(Options.Debounce.value_or(kSwitchDebounce))) {
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TObject*) { Tick(); };
  if (Options.Scan != TScanMode::Off) {
    FScanner.emplace(Options.Scan == TScanMode::Auto ? TScanner::TMode::Auto : TScanner::TMode::Step,
                     Ms(Options.ScanTime));
    FFrame = new TScanFrame(Form);
    // Switch interfaces that are joysticks; a machine without any loses nothing.
    Application->Backend().WatchSwitches();
  }
  if (Options.Dwell) {
    FDwell.emplace(Ms(*Options.Dwell), Options.DwellRadius);
    FRing = new TDwellRing(Form);
  }
  if (Options.Hold > 0 || Options.Debounce.value_or(0) > 0) FPresses.emplace(Ms(Options.Hold), Ms(Options.Debounce.value_or(0)));
  Application->AddInputFilter(this);
}

TBoardAccess::~TBoardAccess() {
  if (Application) Application->RemoveInputFilter(this);
}

uint64_t TBoardAccess::Now() const { return Application->TickCount(); }

void TBoardAccess::Start() {
  if (!FScanner) return;
  FOrder = FHooks.Pictures();
  FScanner->Start(static_cast<int>(FOrder.size()), Now());
  ShowHighlight();
  Reschedule();
}

TControl* TBoardAccess::Highlighted() const {
  if (!FScanner) return nullptr;
  const int at = FScanner->Highlight();
  return at >= 0 && at < static_cast<int>(FOrder.size()) ? FOrder[static_cast<size_t>(at)] : nullptr;
}

int TBoardAccess::NumberOf(const TControl* Picture) const {
  if (Picture == nullptr) return 0;
  for (TControl* p : FPictures)
    if (p == Picture) return static_cast<int>(p->Tag());
  return 0;
}

TControl* TBoardAccess::PictureNumbered(int N) const {
  for (TControl* p : FPictures)
    if (p->Tag() == N) return p;
  return nullptr;
}

bool TBoardAccess::FilterEvent(const TBackendEvent& Event) {
  const bool ours = FForm.Window() != nullptr && Event.WindowId == FForm.Window()->Id();
  bool taken = false;
  if (FScanner && (Event.Kind == K::SwitchDown || Event.Kind == K::SwitchUp || (ours && (Event.Kind == K::KeyDown || Event.Kind == K::KeyUp))))
    taken = SwitchEvent(Event);
  if (!taken && ours && (FDwell || FPresses)) taken = PointerEvent(Event);
  Reschedule();
  return taken;
}

bool TBoardAccess::SwitchEvent(const TBackendEvent& Event) {
  bool select = false;
  const bool down = Event.Kind == K::SwitchDown || Event.Kind == K::KeyDown;
  if (Event.Kind == K::SwitchDown || Event.Kind == K::SwitchUp) {
    // A switch interface's first button selects; in step scanning the others move.
    select = FOptions.Scan == TScanMode::Auto || Event.Switch == 0;
  } else {
    const uint16_t key = Event.VirtualKey;
    select = Holds(FOptions.SelectKeys, key);
    const bool move = FOptions.Scan == TScanMode::Step && Holds(FOptions.MoveKeys, key);
    if (!select && !move) return false;
    if (down) {
      // With a modifier it is a grown-up's key (Shift+Tab), unless the switch is already held.
      if (Event.Modifiers != 0 && !FKeysDown.count(key)) return false;
      FKeysDown[key] = true;
      if (Event.Repeat) return true;
    } else if (FKeysDown.erase(key) == 0) {
      return false;
    }
  }
  TSwitchFilter& filter = select ? FSelect : FMove;
  if (!down) {
    filter.Up(Now());
  } else if (filter.Down(Now())) {
    Switched(select);
  }
  return true;
}

void TBoardAccess::Switched(bool Select) {
  const uint64_t now = Now();
  if (!Select) {
    FScanner->Move(static_cast<int>(FOrder.size()), now);
    ShowHighlight();
    return;
  }
  TControl* chosen = Highlighted();
  const std::optional<int> selected = FScanner->Select(static_cast<int>(FOrder.size()), now);
  Restack();
  if (selected && chosen) FHooks.Press(chosen);
  // The next round starts from the pictures as they lie now.
  FOrder = FHooks.Pictures();
  ShowHighlight();
}

void TBoardAccess::Restack() {
  if (FRaised != nullptr && FRaisedFrom >= 0) FRaised->SetStackIndex(FRaisedFrom);
  FRaised = nullptr;
  FRaisedFrom = -1;
}

void TBoardAccess::ShowHighlight() {
  // The picture seen whole while the highlight is on it: lifted to the top, and put back after, so the
  // child's arrangement stays as it was.
  Restack();
  const int at = FScanner->Highlight();
  if (at == 0) FOrder = FHooks.Pictures();
  TControl* picture = Highlighted();
  if (picture != nullptr) {
    FRaised = picture;
    FRaisedFrom = picture->StackIndex();
    picture->BringToFront();
    if (FOptions.ScanSpeak && FHooks.Speak) FHooks.Speak(picture);
  }
  FFrame->Around(picture);
  if (FRing && FRing->Visible()) FRing->BringToFront();
}

bool TBoardAccess::PointerEvent(const TBackendEvent& Event) {
  const bool mouse = Event.Kind == K::MouseDown || Event.Kind == K::MouseUp || Event.Kind == K::MouseMove;
  const int64_t id = mouse ? kMouse : Event.Finger;
  switch (Event.Kind) {
    case K::MouseMove:
      if (FDwell) RestOn(Event);
      break;
    case K::PointerLeftWindow:
      if (FDwell) FDwell->Leave();
      return false;
    case K::MouseDown:
    case K::TouchDown:
      if (FDwell) FDwell->Leave();
      break;
    case K::MouseUp:
    case K::TouchMove:
    case K::TouchUp:
    case K::TouchCancel: break;
    default: return false;
  }
  if (!FPresses) return false;
  // Only the left button and fingers are presses; the other buttons pass as they are.
  if ((Event.Kind == K::MouseDown || Event.Kind == K::MouseUp) && Event.Button != TBackendMouseButton::Left) return false;
  switch (Event.Kind) {
    case K::MouseDown:
    case K::TouchDown: {
      const auto verdict = FPresses->Down(Now(), FHeld + static_cast<int>(FWaiting.size()));
      if (verdict == TPressFilter::TVerdict::Pass) {
        ++FHeld;
        return false;
      }
      if (verdict == TPressFilter::TVerdict::Ignore) FIgnored[id] = true;
      else FWaiting[id] = TWaiting{Event, std::nullopt, Now()};
      return true;
    }
    case K::MouseMove:
    case K::TouchMove:
      if (FIgnored.count(id)) return true;
      if (auto w = FWaiting.find(id); w != FWaiting.end()) {
        w->second.Moved = Event;
        return true;
      }
      return false;
    case K::MouseUp:
    case K::TouchUp:
    case K::TouchCancel:
      // A press let go before its time, or one not heard, ends without a trace.
      if (FIgnored.erase(id) || FWaiting.erase(id)) return true;
      if (FHeld > 0) --FHeld;
      return false;
    default: return false;
  }
}

void TBoardAccess::RestOn(const TBackendEvent& Event) {
  // A button held is a drag's, not a rest.
  if (Event.ButtonsHeld != 0) {
    FDwell->Leave();
    return;
  }
  const TPoint at{Event.X, Event.Y};
  FDwell->Move(at, NumberOf(FForm.ControlAtPos(at)), Now());
}

void TBoardAccess::Tick() {
  const uint64_t now = Now();
  if (FScanner) {
    if (FSelect.Tick(now)) Switched(true);
    if (FMove.Tick(now)) Switched(false);
    if (FScanner->Tick(now)) ShowHighlight();
  }
  for (auto w = FWaiting.begin(); w != FWaiting.end();) {
    if (now < w->second.At + FPresses->HoldMs()) {
      ++w;
      continue;
    }
    // Held long enough: the form hears the press now, where it began, and where the pointer went since.
    const TWaiting waiting = w->second;
    w = FWaiting.erase(w);
    FPresses->Counted(waiting.At);
    ++FHeld;
    FForm.HandleEvent(waiting.Down);
    if (waiting.Moved) FForm.HandleEvent(*waiting.Moved);
  }
  if (FDwell) {
    if (const int pressed = FDwell->Tick(now)) {
      FRing->SetVisible(false);
      if (TControl* picture = PictureNumbered(pressed)) FHooks.Press(picture);
    } else if (TControl* picture = PictureNumbered(FDwell->Resting()); picture && FDwell->Progress(now) >= kRingFrom) {
      FRing->Show(FDwell->RestingAt(), picture->BoundsRect(), FDwell->Progress(now));
    } else if (FRing->Visible()) {
      FRing->SetVisible(false);
    }
  }
  Reschedule();
}

void TBoardAccess::Reschedule() {
  const uint64_t now = Now();
  std::optional<uint64_t> due;
  const auto consider = [&due](std::optional<uint64_t> When) {
    if (When && (!due || *When < *due)) due = When;
  };
  if (FScanner) {
    consider(FScanner->Due());
    consider(FSelect.Due());
    consider(FMove.Due());
  }
  if (FDwell) {
    consider(FDwell->Due());
    if (FDwell->Resting() != 0 || FRing->Visible()) consider(now + kRingFrameMs);
  }
  if (FPresses)
    for (const auto& [id, w] : FWaiting) consider(w.At + FPresses->HoldMs());
  FTimer->SetEnabled(false);
  if (!due) return;
  FTimer->SetInterval(static_cast<uint32_t>(std::max<uint64_t>(1, *due > now ? *due - now : 1)));
  FTimer->SetEnabled(true);
}
