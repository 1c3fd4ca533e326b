// Runs the benchmarks with the usual console output, then prints each real case as a multiple of its
// floor, both measured in this run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Real case, then the floor it is divided by.
const std::pair<const char*, const char*> kRatios[] = {
    {"ButtonPaint/Glyph", "ButtonPaintFloor"},
    {"ButtonPaint/GlyphDownDisabled", "ButtonPaintFloor"},
    {"ButtonPaint/GlyphCaption", "ButtonPaintFloor"},
    {"FrameTwentyButtons", "FrameFloor"},
    {"DragMove", "DragFloor"},
    {"DragBatch", "DragBatchFloor"},
    // Twice the scale: against the same at 1x and against a floor of four times the pixels.
    {"FrameTwentyButtonsAt2x", "FrameTwentyButtons"},
    {"FrameTwentyButtonsAt2x", "FrameFloorAt2x"},
    {"DragMoveAt2x", "DragMove"},
    {"DragMoveAt2x", "DragFloorAt2x"},
    // A finger's drag against the mouse's.
    {"DragMoveByFinger", "DragMove"},
};

// Keeps the processor time per iteration (ns) of each benchmark; with repetitions, the median.
class TRecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a log or a pipe gets plain text.
  TRecordingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate;
      if (median && run.aggregate_name != "median") continue;
      const double ns = run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      auto& slot = Times[run.run_name.function_name];
      if (median || !slot.second) slot = {ns, median};
    }
  }
  std::map<std::string, std::pair<double, bool>> Times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nprocessor time per iteration, as a multiple of the floor measured in this run:\n");
  for (const auto& [real, floor] : kRatios) {
    const auto r = reporter.Times.find(real), f = reporter.Times.find(floor);
    if (r == reporter.Times.end() || f == reporter.Times.end() || f->second.first <= 0) continue;
    std::printf("%s / %s = %.2f   (%.1f us vs %.1f us)\n", real, floor, r->second.first / f->second.first,
                r->second.first / 1e3, f->second.first / 1e3);
  }
  return 0;
}
