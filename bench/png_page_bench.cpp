// The batch's black-and-white PNG page against libpng's own encode of the
// same rows, in rounds that time one and then the other, so that both see
// the same machine: the ratio of each round, its minimum and median, and the
// files' sizes. The page is read from its row strips as the batch hands it over;
// libpng gets the rows already packed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "packed_rows.h"
#include "png/png_encoder.h"
#include "png_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

constexpr int kEncodesPerTiming = 20;

template <typename Work>
double SecondsOf(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kEncodesPerTiming; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kEncodesPerTiming;
}

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// range(0) × range(1): the page's width and height.
void BM_PngPageAgainstLibpng(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  const auto height = static_cast<std::int32_t>(state.range(1));
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  RandomSource random(1);
  const PuzzlePlan plan = drawing.Plan(width, height, random);
  const std::size_t bytesPerRow = (static_cast<std::size_t>(width) + 7) / 8;
  const std::vector<std::uint8_t> rows = PackedRows(*drawing.Source(width, height, plan), bytesPerRow);
  std::vector<std::uint8_t> floorBytes;
  PngEncoder encoder;
  std::vector<double> ratios;
  std::vector<double> ours;
  std::vector<double> floors;
  for ([[maybe_unused]] auto _ : state) {
    const double floor = SecondsOf([&] {
      EncodePngRows(rows.data(), width, height, bytesPerRow, 1, false, floorBytes);
      benchmark::DoNotOptimize(floorBytes.data());
    });
    const double page = SecondsOf([&] {
      const std::unique_ptr<PageSource> source = drawing.Source(width, height, plan);
      encoder.Encode(*source);
      benchmark::DoNotOptimize(encoder.Data());
    });
    state.SetIterationTime(page);
    ratios.push_back(page / floor);
    ours.push_back(page);
    floors.push_back(floor);
  }
  state.counters["ratio min"] = *std::min_element(ratios.begin(), ratios.end());
  state.counters["ratio median"] = MedianOf(ratios);
  state.counters["ours us median"] = MedianOf(ours) * 1e6;
  state.counters["libpng us median"] = MedianOf(floors) * 1e6;
  state.counters["bytes"] = static_cast<double>(encoder.Size());
  state.counters["libpng bytes"] = static_cast<double>(floorBytes.size());
  state.counters["size ratio"] = static_cast<double>(encoder.Size()) / static_cast<double>(floorBytes.size());
}

BENCHMARK(BM_PngPageAgainstLibpng)
    ->ArgNames({"width", "height"})
    ->Args({1024, 1024})
    ->Args({512, 512})
    ->Args({4096, 4096})
    ->Args({1080, 1920})
    ->Args({8192, 256})
    ->Args({700, 700})
    ->Args({64, 64})
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrune
