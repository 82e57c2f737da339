// A worksheets PDF of 100 puzzles with their answer sheets, on one worker and
// on every core, against its floor: drawing the same 100 pages once and
// nothing else, on one thread.
#include <benchmark/benchmark.h>

#include <QThread>

#include "batch/batch_plan.h"
#include "batch/batch_worksheets.h"
#include "bench_plan.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPuzzles = 100;

// range(0): the page size; range(1): the workers, 0 for every core.
void BM_WorksheetPdf(benchmark::State& state) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = BenchPlan(drawing, kPuzzles, static_cast<std::int32_t>(state.range(0)));
  const int jobs = state.range(1) == 0 ? QThread::idealThreadCount() : static_cast<int>(state.range(1));
  qint64 bytes = 0;
  for ([[maybe_unused]] auto _ : state) {
    bytes = 0;
    WriteWorksheetPdf(
        plan, {}, jobs, [&bytes](const char* /*data*/, qint64 size) { bytes += size; }, [](std::size_t) {},
        [] { return false; });
  }
  state.counters["puzzles/s"] = benchmark::Counter(kPuzzles, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["PDF bytes"] = static_cast<double>(bytes);
}

void BM_WorksheetFloor(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = BenchPlan(drawing, kPuzzles, size);
  for ([[maybe_unused]] auto _ : state) {
    for (std::size_t index = 0; index < static_cast<std::size_t>(kPuzzles); ++index) {
      benchmark::DoNotOptimize(drawing.Compose(size, size, plan.Page(index).plan));
    }
  }
  state.counters["puzzles/s"] = benchmark::Counter(kPuzzles, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_WorksheetPdf)
    ->ArgNames({"size", "jobs"})
    ->ArgsProduct({{512, 1024}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WorksheetFloor)->ArgName("size")->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
