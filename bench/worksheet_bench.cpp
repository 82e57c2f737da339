// A worksheets PDF of 100 puzzles with their answer sheets, against its
// floor: drawing the same 100 pages and nothing else.
#include <benchmark/benchmark.h>

#include "batch/batch_plan.h"
#include "batch/batch_worksheets.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPuzzles = 100;

BatchPlan PlanOf(std::int32_t size, const PageDrawing& drawing) {
  BatchOptions options;
  options.count = kPuzzles;
  options.size = size;
  options.texts = drawing.Texts();
  options.writePages = false;
  return PlanBatch(options, 1, QDateTime::currentDateTime(), drawing);
}

void BM_WorksheetPdf(benchmark::State& state) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = PlanOf(static_cast<std::int32_t>(state.range(0)), drawing);
  qsizetype bytes = 0;
  for ([[maybe_unused]] auto _ : state) {
    bytes = MakeWorksheetPdf(plan, {}, [](std::size_t) {}, [] { return false; }).value_or(QByteArray()).size();
  }
  state.counters["puzzles/s"] = benchmark::Counter(kPuzzles, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["PDF bytes"] = static_cast<double>(bytes);
}

void BM_WorksheetFloor(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = PlanOf(size, drawing);
  for ([[maybe_unused]] auto _ : state) {
    for (std::size_t index = 0; index < static_cast<std::size_t>(kPuzzles); ++index) {
      benchmark::DoNotOptimize(drawing.Compose(size, size, plan.Page(index).plan));
    }
  }
  state.counters["puzzles/s"] = benchmark::Counter(kPuzzles, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_WorksheetPdf)->ArgName("size")->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorksheetFloor)->ArgName("size")->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
