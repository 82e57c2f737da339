// What a page costs against what it cannot cost less than, measured in the
// same run: the batch's pages against writing the same bytes the batch's way
// and against bare libjpeg, the window's Generate against bare libjpeg, and
// the batch on N threads against one and against N plain writers of the same
// bytes, which shows where the machine's writing, not the program, decides.
// The other formats' costs are in cost_formats_bench.cpp.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "batch/batch_pages.h"
#include "batch/batch_plan.h"
#include "bench_plan.h"
#include "cost_ratios.h"
#include "files/output_directory.h"
#include "files/path_parts.h"
#include "files/safe_file.h"
#include "generate_press.h"
#include "jpeg_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "shm_directory.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPages = 300;  // a round of the batch

QFont FontOf(int page) { return page == kGreyPage ? PageFont(PageFontChoice{"IPAMincho", 24}, 96) : PageFont(96); }

// A round of pages as the batch makes them, into a held directory in memory.
struct Round {
  Round(int page, std::int32_t size)
      : drawing({"ぬ", "め"}, FontOf(page)),
        out(directory.path()),
        plan(BenchPlan(drawing, kPages, size, directory.path())) {}
  // The last round's files, so that the names are free again.
  void Clear() const {
    for (const QString& name : QDir(directory.path()).entryList(QDir::Files)) QFile::remove(directory.filePath(name));
  }

  QTemporaryDir directory = ShmDirectory();
  PageDrawing drawing;
  OutputDirectory out;
  BatchPlan plan;
};

int PageOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
std::int32_t SizeOf(const benchmark::State& state) { return static_cast<std::int32_t>(state.range(1)); }
int JobsOf(const benchmark::State& state) { return static_cast<int>(state.range(2)); }

// Bare libjpeg on a ready RGB buffer of the round's first page.
void BM_JpegFloor(benchmark::State& state) {
  const Round round(PageOf(state), SizeOf(state));
  const QImage rgb = round.drawing.Compose(SizeOf(state), SizeOf(state), round.plan.Page(0).plan)
                         .convertToFormat(QImage::Format_RGB888);
  JpegBuffer out;
  for ([[maybe_unused]] auto _ : state) {
    EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()), out);
    benchmark::DoNotOptimize(out.Data());
  }
  SetCostCounters(state, {SizeOf(state), 1, PageOf(state), 0, kJpegFloor});
}

// The round's page bytes written as the batch writes a page (a SafeFile in
// the held directory: O_TMPFILE, flock, write, fdatasync, linkat) and
// nothing else, by `jobs` threads taking pages in turn.
void BM_WriteFloor(benchmark::State& state) {
  const Round round(PageOf(state), SizeOf(state));
  std::vector<QByteArray> bytes;
  std::vector<QString> paths;
  JpegEncoder encoder;
  for (std::size_t index = 0; index < kPages; ++index) {
    const BatchPage page = round.plan.Page(index);
    encoder.Encode(*round.drawing.Source(SizeOf(state), SizeOf(state), page.plan));
    bytes.emplace_back(reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size()));
    paths.push_back(page.path);
  }
  const int descriptor = round.out.Descriptor();
  const auto write = [&](std::atomic<std::size_t>& next) {
    for (std::size_t index = next++; index < kPages; index = next++) {
      SafeFile(descriptor, FileNameOf(paths[index]), paths[index], ExistingFile::Keep).WriteAndCommit(bytes[index]);
    }
  };
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    round.Clear();
    state.ResumeTiming();
    std::atomic<std::size_t> next = 0;
    std::vector<std::jthread> writers;
    for (int job = 1; job < JobsOf(state); ++job) writers.emplace_back([&] { write(next); });
    write(next);
  }
  SetCostCounters(state, {SizeOf(state), kPages, PageOf(state), JobsOf(state), kWriteFloor});
}

// A round of the batch's pages on `jobs` threads.
void BM_Batch(benchmark::State& state) {
  const Round round(PageOf(state), SizeOf(state));
  for ([[maybe_unused]] auto _ : state) {
    state.PauseTiming();
    round.Clear();
    state.ResumeTiming();
    const PagesMade made = MakeBatchPages(
        round.plan, round.out, JobsOf(state), ExistingFile::Keep, [](std::size_t) {}, [] { return false; });
    if (made.failure) std::rethrow_exception(made.failure);
  }
  SetCostCounters(state, {SizeOf(state), kPages, PageOf(state), JobsOf(state), 0});
}

// One press of the window's Generate: reset, draw, name, encode, the safe write.
void BM_Generate(benchmark::State& state) {
  const QTemporaryDir directory = ShmDirectory();
  GeneratePress press;
  for ([[maybe_unused]] auto _ : state) press(SizeOf(state), directory.path());
  SetCostCounters(state, {SizeOf(state), 1, kNuMePage, 0, 0});
}

// Page, size, jobs: every page at 512 and 1024 on one thread; the scaling at
// 1024 up to every core.
void Rounds(benchmark::internal::Benchmark* benchmark, bool scaling) {
  benchmark->ArgNames({"page", "size", "jobs"})->Unit(benchmark::kMillisecond)->UseRealTime();
  const int cores = QThread::idealThreadCount();
  for (const int page : {kNuMePage, kGreyPage}) {
    for (const int size : {512, 1024}) benchmark->Args({page, size, 1});
    if (!scaling) continue;
    for (const int jobs : {2, 4, 8}) {
      if (jobs < cores) benchmark->Args({page, 1024, jobs});
    }
    if (cores > 1) benchmark->Args({page, 1024, cores});
  }
}

BENCHMARK(BM_JpegFloor)->Apply([](benchmark::internal::Benchmark* b) { Rounds(b, false); });
BENCHMARK(BM_WriteFloor)->Apply([](benchmark::internal::Benchmark* b) { Rounds(b, true); });
BENCHMARK(BM_Batch)->Apply([](benchmark::internal::Benchmark* b) { Rounds(b, true); });
BENCHMARK(BM_Generate)
    ->ArgNames({"page", "size"})
    ->Args({kNuMePage, 512})
    ->Args({kNuMePage, 1024})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
