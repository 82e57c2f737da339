// The other formats' costs in the same run as the JPEG pages': a 1-bit PNG
// page against libpng's own encode of its rows packed beforehand, and a
// worksheets PDF per puzzle against bare libjpeg (the JPEG floor of
// cost_bench.cpp) on one thread and, against itself, on every core.
#include <benchmark/benchmark.h>

#include <QThread>
#include <memory>
#include <vector>

#include "batch/batch_plan.h"
#include "batch/batch_worksheets.h"
#include "bench_plan.h"
#include "cost_ratios.h"
#include "packed_rows.h"
#include "png/png_encoder.h"
#include "png_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPuzzles = 1000;  // a worksheets PDF

std::int32_t SizeOf(const benchmark::State& state) { return static_cast<std::int32_t>(state.range(1)); }

// A page of ぬ/め of the benchmark's size, as the batch draws its first.
struct OnePage {
  explicit OnePage(std::int32_t side) : size(side), plan(PlanOf(drawing, side)) {}

  static PuzzlePlan PlanOf(const PageDrawing& drawing, std::int32_t side) {
    RandomSource random(1);
    return drawing.Plan(side, side, random);
  }

  PageDrawing drawing{{"ぬ", "め"}, PageFont(96)};
  std::int32_t size;
  PuzzlePlan plan;
};

// libpng with its own settings on the page's rows, packed beforehand.
void BM_PngFloor(benchmark::State& state) {
  const OnePage page(SizeOf(state));
  const std::size_t bytesPerRow = (static_cast<std::size_t>(page.size) + 7) / 8;
  const std::vector<std::uint8_t> rows = PackedRows(*page.drawing.Source(page.size, page.size, page.plan), bytesPerRow);
  std::vector<std::uint8_t> out;
  for ([[maybe_unused]] auto _ : state) {
    EncodePngRows(rows.data(), page.size, page.size, bytesPerRow, 1, false, out);
    benchmark::DoNotOptimize(out.data());
  }
  SetCostCounters(state, {page.size, 1, kNuMePage, 0, kPngFloor, kPngPages});
}

// The batch's PNG page, read from its row strips as the batch hands it over.
void BM_PngPage(benchmark::State& state) {
  const OnePage page(SizeOf(state));
  PngEncoder encoder;
  for ([[maybe_unused]] auto _ : state) {
    encoder.Encode(*page.drawing.Source(page.size, page.size, page.plan));
    benchmark::DoNotOptimize(encoder.Data());
  }
  SetCostCounters(state, {page.size, 1, kNuMePage, 0, 0, kPngPages});
}

// A worksheets PDF with its answer sheets, into nothing, on `jobs` threads.
void BM_WorksheetPdf(benchmark::State& state) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = BenchPlan(drawing, kPuzzles, SizeOf(state));
  const int jobs = static_cast<int>(state.range(2));
  for ([[maybe_unused]] auto _ : state) {
    WriteWorksheetPdf(
        plan, {}, jobs, [](const char* data, qint64 /*size*/) { benchmark::DoNotOptimize(data); }, [](std::size_t) {},
        [] { return false; });
  }
  SetCostCounters(state, {SizeOf(state), kPuzzles, kNuMePage, jobs, 0, kPdfSheets});
}

BENCHMARK(BM_PngFloor)->ArgNames({"page", "size"})->Args({kNuMePage, 512})->Args({kNuMePage, 1024});
BENCHMARK(BM_PngPage)->ArgNames({"page", "size"})->Args({kNuMePage, 512})->Args({kNuMePage, 1024});
BENCHMARK(BM_WorksheetPdf)
    ->ArgNames({"page", "size", "jobs"})
    ->Args({kNuMePage, 1024, 1})
    ->Args({kNuMePage, 1024, QThread::idealThreadCount()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace kestrune
