// The main window's whole frame with its twenty pictures, beside erasing the back surface, copying
// twenty button-sized blocks into it and presenting it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchApp.h"
#include "app/Program.h"
#include "app/Unit1.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFormW = 896, kFormH = 597, kButtons = 20;

// A folder that holds the picture pack as if the program lay there; made once, gone at exit.
class TPictureFolder {
 public:
  TPictureFolder() : FDir(fs::temp_directory_path() / ("pb-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(FDir / "images");
    for (int n = 1; n <= kButtons; ++n) {
      const std::string file = std::to_string(n) + ".bmp";
      fs::copy_file(fs::path(PB_SOURCE_DIR) / "images" / file, FDir / "images" / file,
                    fs::copy_options::overwrite_existing);
    }
  }
  ~TPictureFolder() {
    std::error_code ignored;
    fs::remove_all(FDir, ignored);
  }
  std::string ExeName() const { return (FDir / "picture-board").string(); }

 private:
  fs::path FDir;
};

const TPictureFolder& Pictures() {
  static const TPictureFolder folder;
  return folder;
}

void FrameTwentyButtons(benchmark::State& state) {
  TBenchApp app;
  app.App->SetExeName(Pictures().ExeName());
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

// The back surface and the screen live as long as the window, the button blocks are ready: per frame
// the surface is erased, the blocks copied in the cascade, and the whole surface copied to the screen.
void FrameFloor(benchmark::State& state) {
  constexpr size_t frame = static_cast<size_t>(kFormW) * kFormH;
  constexpr size_t block = static_cast<size_t>(kButtonW) * kButtonH;
  std::vector<uint32_t> back(frame), screen(frame);
  std::vector<std::vector<uint32_t>> buttons;
  for (int i = 0; i < kButtons; ++i) buttons.emplace_back(block, 0x00102030u * static_cast<uint32_t>(i + 1));
  for (auto _ : state) {
    std::fill(back.begin(), back.end(), 0x00F0F0F0u);
    for (int i = 0; i < kButtons; ++i) {
      const int at = 20 * (i + 1);
      CopyBlock(back.data() + static_cast<size_t>(at) * kFormW + at, kFormW, buttons[i].data(), kButtonW, kButtonH);
    }
    std::copy(back.begin(), back.end(), screen.begin());
    benchmark::DoNotOptimize(screen.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(FrameFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameTwentyButtons)->Unit(benchmark::kMicrosecond);
