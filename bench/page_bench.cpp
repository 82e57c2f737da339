// The cost of one page, step by step, against the floor: libjpeg alone on a
// ready RGB buffer holding the same picture.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "generate_press.h"
#include "jpeg/jpeg_encoder.h"
#include "jpeg_floor.h"
#include "page_counters.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "shm_directory.h"

namespace kestrune {
namespace {

PuzzleTexts Texts() { return {"ぬ", "め"}; }

std::int32_t SizeOf(const benchmark::State& state) { return static_cast<std::int32_t>(state.range(0)); }

struct DrawnPage {
  explicit DrawnPage(std::int32_t size) : drawing(Texts(), PageFont(96)) {
    RandomSource random(1);
    plan = drawing.Plan(size, size, random);
    page = drawing.Compose(size, size, plan);
  }
  PageDrawing drawing;
  PuzzlePlan plan;
  QImage page;
};

// The floor: the bare libjpeg encode with the page settings of a ready RGB
// buffer holding the page, into a buffer that has already grown.
void BM_EncodeFloor(benchmark::State& state) {
  const QImage rgb = DrawnPage(SizeOf(state)).page.convertToFormat(QImage::Format_RGB888);
  JpegBuffer out;
  for ([[maybe_unused]] auto _ : state) {
    EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()), out);
    benchmark::DoNotOptimize(out.Data());
  }
  SetPageCounters(state, SizeOf(state), 1);
}

// The page's raster encoded again and again by one encoder, at most
// `mostSquares` distinct squares for the square memo.
void EncodeRaster(benchmark::State& state, std::size_t mostSquares) {
  const RasterPage page(DrawnPage(SizeOf(state)).page);
  JpegEncoder encoder;
  for ([[maybe_unused]] auto _ : state) {
    encoder.Encode(page, mostSquares);
    benchmark::DoNotOptimize(encoder.Data());
  }
  SetPageCounters(state, SizeOf(state), 1);
}

// The page's raster handed to libjpeg line by line.
void BM_EncodeLines(benchmark::State& state) { EncodeRaster(state, 0); }

// A raster through the square memo: its distinct squares, then the
// coefficients, with an encoder that has met the squares before (the window's
// Generate, which has a new encoder each time, is BM_Generate).
void BM_EncodeSquareMemo(benchmark::State& state) {
  EncodeRaster(state, SquareMemoLimit(SizeOf(state), SizeOf(state)));
}

// The batch's page without the file: row strips made and encoded by a
// worker's encoder.
void BM_StripsAndEncode(benchmark::State& state) {
  const DrawnPage drawn(SizeOf(state));
  JpegEncoder encoder;
  for ([[maybe_unused]] auto _ : state) {
    const std::unique_ptr<PageSource> page = drawn.drawing.Source(SizeOf(state), SizeOf(state), drawn.plan);
    encoder.Encode(*page);
    benchmark::DoNotOptimize(encoder.Data());
  }
  SetPageCounters(state, SizeOf(state), 1);
}

// What the window's DrawPuzzle does on a page WhitePage has whitened:
// measure, stamp the texts, plan and draw.
void BM_Draw(benchmark::State& state) {
  const std::int32_t size = SizeOf(state);
  const QFont font = PageFont(96);
  QImage pageBitmap;
  QImage page = WhitePage(pageBitmap, size, size);
  RandomSource random(1);
  for ([[maybe_unused]] auto _ : state) {
    const PageDrawing drawing(Texts(), font);
    drawing.Draw(page, drawing.Plan(size, size, random));
    benchmark::DoNotOptimize(page.constBits());
  }
  SetPageCounters(state, size, 1);
}

// What one press of Generate costs: reset, draw, name, encode and the safe
// write, into memory-backed storage so that disk latency stays out.
void BM_Generate(benchmark::State& state) {
  const QTemporaryDir directory = ShmDirectory();
  GeneratePress press;
  for ([[maybe_unused]] auto _ : state) press(SizeOf(state), directory.path());
  SetPageCounters(state, SizeOf(state), 1);
}

#define KESTRUNE_PAGE_SIZES ->Arg(512)->Arg(768)->Arg(1024)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_EncodeFloor) KESTRUNE_PAGE_SIZES;
BENCHMARK(BM_EncodeLines) KESTRUNE_PAGE_SIZES;
BENCHMARK(BM_EncodeSquareMemo) KESTRUNE_PAGE_SIZES;
BENCHMARK(BM_StripsAndEncode) KESTRUNE_PAGE_SIZES;
BENCHMARK(BM_Draw) KESTRUNE_PAGE_SIZES;
BENCHMARK(BM_Generate) KESTRUNE_PAGE_SIZES;
#undef KESTRUNE_PAGE_SIZES

}  // namespace
}  // namespace kestrune
