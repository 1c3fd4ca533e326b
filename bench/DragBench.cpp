// Dragging the top picture of the main window on the headless backend: per pointer move (or per
// batch of moves handled together) the event, the repaint of what changed and the present, beside
// its floor: the changed pixels copied once onto a back surface and once more to the screen.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "PictureFolder.h"
#include "app/Program.h"
#include "app/Unit1.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/graphics/Region.h"
#include "platform/ui/core/Forms.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFormW = 896, kFormH = 597, kButtons = 20;
constexpr int kButtonW = 236, kButtonH = 196;
// The last picture made lies on top of the cascade.
constexpr int kTopLeft = 20 * kButtons;
// The press: the middle of the top picture, away from the edges that would resize it.
constexpr int kPressX = kTopLeft + kButtonW / 2, kPressY = kTopLeft + kButtonH / 2;
// Pointer travel per move, along both axes; up and to the left, so the picture stays in the window.
constexpr int kStep = 4;
constexpr int kBatch = 4;

// Copies a W x H block between buffers whose rows lie DstStride and SrcStride pixels apart.
void CopyRect(uint32_t* Dst, int32_t DstStride, const uint32_t* Src, int32_t SrcStride, int32_t W, int32_t H) {
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(Dst + static_cast<int64_t>(y) * DstStride, Src + static_cast<int64_t>(y) * SrcStride,
                static_cast<size_t>(W) * sizeof(uint32_t));
}

const TPictureFolder& Pictures() { return TPictureFolder::Get(); }

int64_t Area(const TRect& r) { return int64_t{r.Width()} * r.Height(); }

// The running program with the left button held in the middle of the top picture. The pointer walks
// Moves steps up-left, then Moves steps back, and so on: every batch ends one step-run away from
// where it began, so each one changes as many pixels as the one before.
class TDragSession {
 public:
  // At a desktop scale of Scale: the window has that many device pixels to a pixel, and the pointer
  // moves the same logical distance in device pixels.
  // With Finger, the picture is held and moved by one finger instead of the mouse.
  explicit TDragSession(int Moves, double Scale = 1, bool Finger = false)
      : FMoves(Moves), FScale(Scale), FFinger(Finger) {
    auto backend = std::make_unique<THeadlessBackend>();
    backend->Scale = Scale;
    backend->PixelsPerInch = static_cast<int>(96 * Scale);  // the desktop's text density goes with its scale
    FBackend = backend.get();
    FApp = std::make_unique<TApplication>(std::move(backend));
  }
  TDragSession(const TDragSession&) = delete;
  TDragSession& operator=(const TDragSession&) = delete;
  ~TDragSession() { Form1 = nullptr; }

  // Empty when the press took hold, else what went wrong.
  std::string Start() {
    try {
      FApp->SetExeName(Pictures().ExeName());
    } catch (const std::exception& e) {
      return e.what();
    }
    StartUp();
    FForm = Form1;
    if (FForm == nullptr || FForm->ControlCount() != kButtons || !FBackend->MessageBoxes.empty())
      return "the main window did not start with its twenty pictures";
    FForm->Show();
    FWindow = FBackend->LastWindow();
    FButton = FForm->Controls(kButtons - 1);
    if (FButton->BoundsRect() != Bounds(kTopLeft, kTopLeft, kButtonW, kButtonH))
      return "the top picture is not where the cascade puts it";
    Post(TBackendEventKind::MouseDown, kPressX, kPressY, 1);
    FApp->ProcessMessages();
    return {};
  }

  // Posts one batch of moves, then lets the application handle them, repaint and present.
  void Batch() {
    for (int i = 0; i < FMoves; ++i) {
      FOffset += FBackward ? kStep : -kStep;
      Post(TBackendEventKind::MouseMove, kPressX + FOffset, kPressY + FOffset, 1);
    }
    FBackward = !FBackward;
    FApp->ProcessMessages();
  }

  // Runs one batch and checks that the picture followed the pointer and that the screen got at least
  // the pixels it left and the pixels it covers now; empty when it did, else what went wrong.
  std::string CheckedBatch() {
    const TRect before = FButton->BoundsRect();
    FWindow->ClearPresented();
    const int presents = FWindow->PresentCount();
    Batch();
    const TRect after = FButton->BoundsRect();
    if (after != Bounds(kTopLeft + FOffset, kTopLeft + FOffset, kButtonW, kButtonH))
      return "the picture did not follow the pointer";
    if (FWindow->PresentCount() != presents + 1) return "a batch of moves was not presented exactly once";
    TRegion missing(FScale.ToDevice(before));
    missing.Include(FScale.ToDevice(after));
    FPresentedPixels = 0;
    for (const TRect& r : FWindow->Presented()) {
      missing.Subtract(r);
      FPresentedPixels += Area(r);
    }
    if (!missing.IsEmpty()) return "part of what the picture left or now covers was not presented";
    return {};
  }

  int PresentCount() const { return FWindow->PresentCount(); }
  // The pixels of the last checked batch's presents, overlaps counted twice.
  int64_t PresentedPixels() const { return FPresentedPixels; }

 private:
  void Post(TBackendEventKind Kind, int X, int Y, uint32_t Held) {
    TBackendEvent e;
    if (FFinger) {
      Kind = Kind == TBackendEventKind::MouseDown ? TBackendEventKind::TouchDown : TBackendEventKind::TouchMove;
      e.Finger = 1;
    }
    e.Kind = Kind;
    e.WindowId = FWindow->Id();
    e.X = FScale.ToDevice(X);
    e.Y = FScale.ToDevice(Y);
    e.Button = TBackendMouseButton::Left;
    e.ButtonsHeld = Held;
    FBackend->Post(e);
  }

  int FMoves;
  TDeviceScale FScale;
  bool FFinger;
  THeadlessBackend* FBackend = nullptr;
  std::unique_ptr<TApplication> FApp;
  TForm1* FForm = nullptr;
  THeadlessWindow* FWindow = nullptr;
  TControl* FButton = nullptr;
  int FOffset = 0;
  bool FBackward = false;
  int64_t FPresentedPixels = 0;
};

void Drag(benchmark::State& state, int moves, double scale = 1, bool finger = false) {
  TDragSession session(moves, scale, finger);
  std::string error = session.Start();
  // Both directions once, so that the timed loop starts where a checked batch began.
  for (int i = 0; i < 2 && error.empty(); ++i) error = session.CheckedBatch();
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int presentsBefore = session.PresentCount();
  for (auto _ : state) session.Batch();
  if (session.PresentCount() - presentsBefore != static_cast<int>(state.iterations())) {
    state.SkipWithError("a batch of moves was not presented exactly once");
    return;
  }
  state.counters["px"] = static_cast<double>(session.PresentedPixels());
}

// The rectangle around where the picture lay before one batch and lies after it (a few pixels more
// than the two together): ready pixels copied there onto a back surface, then from the back surface to a screen buffer of the same size, as a present does.
void DragFloorFor(benchmark::State& state, int moves, int scale = 1) {
  const int span = moves * kStep * scale;
  const int w = kButtonW * scale + span, h = kButtonH * scale + span;
  const int left = kTopLeft * scale - span, top = kTopLeft * scale - span;
  const int formW = kFormW * scale;
  const size_t frame = static_cast<size_t>(formW) * kFormH * scale;
  std::vector<uint32_t> ready(static_cast<size_t>(w) * h, 0x00C08040u), back(frame, 0x00F0F0F0u), screen(frame);
  const size_t at = static_cast<size_t>(top) * formW + left;
  for (auto _ : state) {
    CopyRect(back.data() + at, formW, ready.data(), w, w, h);
    CopyRect(screen.data() + at, formW, back.data() + at, formW, w, h);
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
  state.counters["px"] = static_cast<double>(int64_t{w} * h);
}

void DragFloor(benchmark::State& state) { DragFloorFor(state, 1); }
void DragMove(benchmark::State& state) { Drag(state, 1); }
void DragBatchFloor(benchmark::State& state) { DragFloorFor(state, kBatch); }
void DragBatch(benchmark::State& state) { Drag(state, kBatch); }
// Four times the pixels: a window at twice the desktop's scale.
void DragFloorAt2x(benchmark::State& state) { DragFloorFor(state, 1, 2); }
void DragMoveAt2x(benchmark::State& state) { Drag(state, 1, 2); }
void DragMoveByFinger(benchmark::State& state) { Drag(state, 1, 1, true); }

}  // namespace

BENCHMARK(DragFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragFloorAt2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMoveAt2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMoveByFinger)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragBatchFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragBatch)->Unit(benchmark::kMicrosecond);
