// The picture button's paint and the main window's whole frame on the headless backend, each beside
// its floor: the plain fill and copy of as many pixels, with loops and memcpy.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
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
#include "controls/VOLPDesignButton.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/core/Forms.h"

namespace fs = std::filesystem;

namespace {

// An application object on the headless backend, for one benchmark.
struct TBenchApp {
  TBenchApp() {
    auto backend = std::make_unique<THeadlessBackend>();
    Backend = backend.get();
    App = std::make_unique<TApplication>(std::move(backend));
  }
  THeadlessBackend* Backend;
  std::unique_ptr<TApplication> App;
};

// Copies a W x H block of pixels (rows Stride apart in the destination) with one memcpy per row.
void CopyBlock(uint32_t* Dst, int32_t DstStride, const uint32_t* Src, int32_t W, int32_t H) {
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(Dst + static_cast<int64_t>(y) * DstStride, Src + static_cast<int64_t>(y) * W,
                static_cast<size_t>(W) * sizeof(uint32_t));
}

// The size of one picture button of the main window.
constexpr int kButtonW = 236;
constexpr int kButtonH = 196;

// ---------------------------------------------------------------------------------------------------
// One button painted straight onto its form.

// Opens the look to the benchmark, which paints the pressed look without a pointer.
class TBenchButton : public TVOLPDesignButton {
 public:
  using TVOLPDesignButton::TVOLPDesignButton;
  using TVOLPDesignButton::FVisualState;
};

TFormDescription ButtonFormDesc() {
  TFormDescription d;
  d.ClientWidth = 300;
  d.ClientHeight = 240;
  d.Caption = "bench";
  d.Font.Name = "Tahoma";
  d.Font.Height = -11;
  return d;
}

constexpr int kLeft = 20, kTop = 20;

enum class TLook { Normal, DownDisabled, Caption };

void ButtonPaint(benchmark::State& state, TLook look) {
  TBenchApp app;
  auto* form = new TForm(app.App.get(), ButtonFormDesc());
  form->HandleNeeded();
  auto* button = new TBenchButton(nullptr);
  button->SetParent(form);
  button->SetBounds(kLeft, kTop, kButtonW, kButtonH);
  try {
    button->Glyph()->LoadFromFile(PB_SOURCE_DIR "/images/1.bmp");
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  TColor border = button->ColorBorder();
  if (look == TLook::DownDisabled) {
    button->FVisualState = vsDown;
    button->SetEnabled(false);
    border = button->DisabledColorBorder();
  }
  if (look == TLook::Caption) button->SetCaption("Open");

  // A paint that never reaches the form measures nothing.
  button->Paint();
  if (form->BackSurface().Row(kTop)[kLeft] != ColorToPixel(ColorToRGB(border))) {
    state.SkipWithError("the button's outline is not on the form's back surface");
    return;
  }
  for (auto _ : state) {
    button->Paint();
    benchmark::ClobberMemory();
  }
}

// A fresh buffer per paint, filled, then copied row by row to the same place on the back surface.
void ButtonPaintFloor(benchmark::State& state) {
  TBenchApp app;
  auto* form = new TForm(app.App.get(), ButtonFormDesc());
  form->HandleNeeded();
  const TSurface back = form->BackSurface();
  constexpr size_t n = static_cast<size_t>(kButtonW) * kButtonH;
  uint32_t value = 0x00C08040;
  for (auto _ : state) {
    std::unique_ptr<uint32_t[]> buffer(new uint32_t[n]);
    std::fill(buffer.get(), buffer.get() + n, value++);
    CopyBlock(back.Row(kTop) + kLeft, back.Stride, buffer.get(), kButtonW, kButtonH);
    benchmark::ClobberMemory();
  }
}

// ---------------------------------------------------------------------------------------------------
// The main window with its twenty pictures.

constexpr int kFormW = 896, kFormH = 597, kButtons = 20;

const TPictureFolder& Pictures() { return TPictureFolder::Get(); }

// At a desktop scale of Scale: the window has that many device pixels to a pixel.
void FrameTwentyButtonsAt(benchmark::State& state, double Scale) {
  TBenchApp app;
  app.Backend->Scale = Scale;
  app.Backend->PixelsPerInch = static_cast<int>(96 * Scale);  // the desktop's text density goes with its scale
  try {
    app.App->SetExeName(Pictures().ExeName());
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  StartUp();
  TForm1* form = Form1;
  if (form == nullptr || form->ControlCount() != kButtons || !app.Backend->MessageBoxes.empty()) {
    Form1 = nullptr;
    state.SkipWithError("the main window did not start with its twenty pictures");
    return;
  }
  form->Show();
  THeadlessWindow* window = app.Backend->LastWindow();
  const int presentsBefore = window->PresentCount();
  for (auto _ : state) {
    form->InvalidateRect(form->ClientRect());
    form->PaintPending();
    form->PresentPending();
  }
  if (window->PresentCount() - presentsBefore != static_cast<int>(state.iterations()))
    state.SkipWithError("a frame was not presented");
  Form1 = nullptr;
}

void FrameTwentyButtons(benchmark::State& state) { FrameTwentyButtonsAt(state, 1); }
void FrameTwentyButtonsAt2x(benchmark::State& state) { FrameTwentyButtonsAt(state, 2); }

// The back surface and the screen live as long as the window, the button blocks are ready: per frame
// the surface is erased, the blocks copied in the cascade, and the whole surface copied to the screen.
// Scale times as wide and high for a window at that scale.
void FrameFloorAt(benchmark::State& state, int Scale) {
  const int formW = kFormW * Scale, buttonW = kButtonW * Scale, buttonH = kButtonH * Scale;
  const size_t frame = static_cast<size_t>(formW) * kFormH * Scale;
  const size_t block = static_cast<size_t>(buttonW) * buttonH;
  std::vector<uint32_t> back(frame), screen(frame);
  std::vector<std::vector<uint32_t>> buttons;
  for (int i = 0; i < kButtons; ++i) buttons.emplace_back(block, 0x00102030u * static_cast<uint32_t>(i + 1));
  for (auto _ : state) {
    std::fill(back.begin(), back.end(), 0x00F0F0F0u);
    for (int i = 0; i < kButtons; ++i) {
      const int at = 20 * (i + 1) * Scale;
      CopyBlock(back.data() + static_cast<size_t>(at) * formW + at, formW, buttons[i].data(), buttonW, buttonH);
    }
    std::copy(back.begin(), back.end(), screen.begin());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

void FrameFloor(benchmark::State& state) { FrameFloorAt(state, 1); }
void FrameFloorAt2x(benchmark::State& state) { FrameFloorAt(state, 2); }

}  // namespace

BENCHMARK(ButtonPaintFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, Glyph, TLook::Normal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, GlyphDownDisabled, TLook::DownDisabled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, GlyphCaption, TLook::Caption)->Unit(benchmark::kMicrosecond);

BENCHMARK(FrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameTwentyButtons)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameFloorAt2x)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameTwentyButtonsAt2x)->Unit(benchmark::kMicrosecond);
