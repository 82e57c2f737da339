// A worksheets PDF of 1,000 pages of 1024 × 1024 with their answer sheets against the JPEG
// floor (bare libjpeg on a ready RGB buffer of the same page), in rounds that
// time the floor and then the PDF, with the pictures made and compressed on
// the calling thread and on every core: per puzzle, each round's ratio to the
// floor, its minimum and median, and the speed of every core against one.
#include <benchmark/benchmark.h>

#include <QThread>
#include <algorithm>
#include <chrono>
#include <vector>

#include "batch/batch_plan.h"
#include "batch/batch_worksheets.h"
#include "bench_plan.h"
#include "jpeg_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

constexpr std::int32_t kPuzzles = 1000;
constexpr std::int32_t kSide = 1024;
constexpr int kFloorEncodes = 20;

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Work>
double SecondsOf(const Work& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PngWorksheetAgainstJpegFloor(benchmark::State& state) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = BenchPlan(drawing, kPuzzles, kSide);
  const QImage rgb = drawing.Compose(kSide, kSide, plan.Page(0).plan).convertToFormat(QImage::Format_RGB888);
  JpegBuffer jpeg;
  const int cores = QThread::idealThreadCount();
  qint64 bytes = 0;
  const auto pdf = [&](int jobs) {
    return SecondsOf([&] {
             bytes = 0;
             WriteWorksheetPdf(
                 plan, {}, jobs, [&bytes](const char* /*data*/, qint64 size) { bytes += size; }, [](std::size_t) {},
                 [] { return false; });
           }) /
           kPuzzles;
  };
  std::vector<double> alone;
  std::vector<double> everyCore;
  std::vector<double> speedUp;
  for ([[maybe_unused]] auto _ : state) {
    const double floor = SecondsOf([&] {
                           for (int i = 0; i < kFloorEncodes; ++i) {
                             EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(),
                                          static_cast<std::size_t>(rgb.bytesPerLine()), jpeg);
                           }
                         }) /
                         kFloorEncodes;
    const double one = pdf(0);
    const double many = pdf(cores);
    state.SetIterationTime(one * kPuzzles);
    alone.push_back(one / floor);
    everyCore.push_back(many / floor);
    speedUp.push_back(one / many);
  }
  state.counters["one thread min"] = *std::min_element(alone.begin(), alone.end());
  state.counters["one thread median"] = MedianOf(alone);
  state.counters["all cores min"] = *std::min_element(everyCore.begin(), everyCore.end());
  state.counters["all cores median"] = MedianOf(everyCore);
  state.counters["speed-up min"] = *std::min_element(speedUp.begin(), speedUp.end());
  state.counters["speed-up median"] = MedianOf(speedUp);
  state.counters["cores"] = cores;
  state.counters["PDF bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_PngWorksheetAgainstJpegFloor)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
