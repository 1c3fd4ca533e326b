// One picture button painted straight onto its form, beside the plain fill and copy of as many pixels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "BenchApp.h"
#include "controls/VOLPDesignButton.h"

namespace {

// Opens the look to the benchmark, which paints the pressed look without a pointer.
class TBenchButton : public TVOLPDesignButton {
 public:
  using TVOLPDesignButton::TVOLPDesignButton;
  using TVOLPDesignButton::FVisualState;
};

TFormDescription FormDesc() {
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
  auto* form = new TForm(app.App.get(), FormDesc());
  form->HandleNeeded();
  auto* button = new TBenchButton(nullptr);
  button->SetParent(form);
  button->SetBounds(kLeft, kTop, kButtonW, kButtonH);
  button->Glyph()->LoadFromFile(PB_SOURCE_DIR "/images/1.bmp");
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
  auto* form = new TForm(app.App.get(), FormDesc());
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

}  // namespace

BENCHMARK(ButtonPaintFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, Glyph, TLook::Normal)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, GlyphDownDisabled, TLook::DownDisabled)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ButtonPaint, GlyphCaption, TLook::Caption)->Unit(benchmark::kMicrosecond);
