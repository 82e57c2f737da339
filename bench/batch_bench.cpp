// A batch of 200 pages at each size on one thread, and of 1024 × 1024 on
// every core: compare the pages/s of the two for the scaling.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QThread>

#include "batch/batch_pages.h"
#include "batch/batch_plan.h"
#include "bench_plan.h"
#include "files/output_directory.h"
#include "page_counters.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "shm_directory.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPages = 200;

void BM_Batch(benchmark::State& state) {
  const QTemporaryDir directory = ShmDirectory();
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = BenchPlan(drawing, kPages, static_cast<std::int32_t>(state.range(0)), directory.path());
  const auto jobs = static_cast<int>(state.range(1));
  const OutputDirectory out(directory.path());
  for ([[maybe_unused]] auto _ : state) {
    // Each round writes its pages under free names, as a batch does; the
    // last round's pages go first, untimed.
    state.PauseTiming();
    for (const QString& name : QDir(directory.path()).entryList(QDir::Files)) QFile::remove(directory.filePath(name));
    state.ResumeTiming();
    const PagesMade made = MakeBatchPages(
        plan, out, jobs, ExistingFile::Keep, [](std::size_t) {}, [] { return false; });
    if (made.failure) std::rethrow_exception(made.failure);
  }
  state.counters["pages/s"] = benchmark::Counter(kPages, benchmark::Counter::kIsIterationInvariantRate);
  SetPageCounters(state, plan.size.width, kPages, jobs);
}

BENCHMARK(BM_Batch)
    ->ArgNames({"size", "jobs"})
    ->Args({512, 1})
    ->Args({768, 1})
    ->Args({1024, 1})
    ->Args({1024, QThread::idealThreadCount()})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
}  // namespace kestrune
