// The cost of one page, step by step, against the floor: libjpeg alone on a
// ready RGB buffer of the largest page.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "generate_press.h"
#include "puzzle/jpeg_encoder.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/puzzle_page.h"
#include "shm_directory.h"

namespace kestrune {
namespace {

PuzzleTexts Texts() { return {"ぬ", "め"}; }

QImage DrawnPage(std::int32_t size) {
  const PageDrawing drawing(Texts(), PageFont(96));
  RandomSource random(1);
  return drawing.Compose(size, size, drawing.Plan(size, size, random));
}

// What the window's DrawPuzzle does on a page ResetPage has whitened:
// measure, stamp the texts, plan and draw.
void BM_Draw(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  const QFont font = PageFont(96);
  QImage pageBitmap;
  QImage page = ResetPage(pageBitmap, size, size);
  RandomSource random(1);
  for ([[maybe_unused]] auto _ : state) {
    const PageDrawing drawing(Texts(), font);
    drawing.Draw(page, drawing.Plan(size, size, random));
    benchmark::DoNotOptimize(page.constBits());
  }
}

void BM_Encode(benchmark::State& state) {
  const QImage page = DrawnPage(static_cast<std::int32_t>(state.range(0)));
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(EncodeJpeg(page));
}

// What one press of Generate costs: reset, draw, name, encode and the safe
// write, into memory-backed storage so that disk latency stays out.
void BM_Generate(benchmark::State& state) {
  const auto size = static_cast<std::int32_t>(state.range(0));
  const QTemporaryDir directory = ShmDirectory();
  GeneratePress press;
  for ([[maybe_unused]] auto _ : state) press(size, directory.path());
}

// The floor: the bare libjpeg encode with the page settings of a ready
// 1024 × 1024 RGB buffer holding the same picture.
void BM_EncodeFloor(benchmark::State& state) {
  const QImage rgb = DrawnPage(1024).convertToFormat(QImage::Format_RGB888);
  for ([[maybe_unused]] auto _ : state) {
    benchmark::DoNotOptimize(EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(),
                                          static_cast<std::size_t>(rgb.bytesPerLine())));
  }
}

BENCHMARK(BM_EncodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw)->Arg(512)->Arg(768)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Arg(512)->Arg(768)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->Arg(512)->Arg(768)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
