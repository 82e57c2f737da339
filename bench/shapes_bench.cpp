// Pages of today's screens and printers against their own floors, measured
// in the same run: a phone-shaped page and a 1024 page in IPA Mincho at 24
// pixels (grey) against bare libjpeg on their ready RGB buffers, and a PNG
// page against libpng's own encode of its packed rows.
#include <benchmark/benchmark.h>

#include <memory>

#include "jpeg/jpeg_encoder.h"
#include "jpeg_floor.h"
#include "page_counters.h"
#include "png/png_encoder.h"
#include "png_floor.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"

namespace kestrune {
namespace {

struct Shape {
  int width;
  int height;
  PageFontChoice font;
};

// The pages by the benchmarks' argument; each is its own floor's "page".
const Shape kShapes[] = {
    {1080, 1920, {}},                 // a phone, upright
    {1024, 1024, {"IPAMincho", 24}},  // the printed font, in grey
    {1024, 1024, {}},                 // today's page, for the PNG
};

struct DrawnShape {
  explicit DrawnShape(const Shape& chosen) : shape(chosen), drawing({"ぬ", "め"}, PageFont(chosen.font, 96)) {
    RandomSource random(1);
    plan = drawing.Plan(shape.width, shape.height, random);
    page = drawing.Compose(shape.width, shape.height, plan);
  }
  Shape shape;
  PageDrawing drawing;
  PuzzlePlan plan;
  QImage page;
};

const Shape& ShapeOf(const benchmark::State& state) { return kShapes[state.range(0)]; }

void SetCounters(benchmark::State& state, int format) {
  SetPageCounters(state, ShapeOf(state).width, 1);
  SetPageKind(state, static_cast<int>(state.range(0)) + 1, format);
}

// The JPEG floor: bare libjpeg on the page's ready RGB buffer.
void BM_ShapeJpegFloor(benchmark::State& state) {
  const QImage rgb = DrawnShape(ShapeOf(state)).page.convertToFormat(QImage::Format_RGB888);
  JpegBuffer out;
  for ([[maybe_unused]] auto _ : state) {
    EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine()), out);
    benchmark::DoNotOptimize(out.Data());
  }
  SetCounters(state, kJpegPage);
}

// What a batch worker does for the page but the file: the page as the
// encoder reads it, and a kept encoder's bytes.
void BM_ShapeSourceAndEncode(benchmark::State& state) {
  const DrawnShape drawn(ShapeOf(state));
  JpegEncoder encoder;
  for ([[maybe_unused]] auto _ : state) {
    const std::unique_ptr<PageSource> page = drawn.drawing.Source(drawn.shape.width, drawn.shape.height, drawn.plan);
    encoder.Encode(*page);
    benchmark::DoNotOptimize(encoder.Data());
  }
  SetCounters(state, kJpegPage);
}

// The page's rows packed as its PNG holds them: 1 bit a pixel, white 1.
std::vector<std::uint8_t> PackedBits(const QImage& page, std::size_t bytesPerRow) {
  std::vector<std::uint8_t> rows(bytesPerRow * static_cast<std::size_t>(page.height()));
  for (int y = 0; y < page.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
    for (int x = 0; x < page.width(); ++x) {
      if (line[x] == kWhite)
        rows[static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    }
  }
  return rows;
}

// The PNG floor: libpng with its own settings on the page's rows, packed
// beforehand as the file holds them.
void BM_ShapePngFloor(benchmark::State& state) {
  const QImage page = DrawnShape(ShapeOf(state)).page;
  const std::size_t bytesPerRow = static_cast<std::size_t>(page.width() + 7) / 8;
  const std::vector<std::uint8_t> rows = PackedBits(page, bytesPerRow);
  std::vector<std::uint8_t> out;
  for ([[maybe_unused]] auto _ : state) {
    EncodePngRows(rows.data(), page.width(), page.height(), bytesPerRow, 1, false, out);
    benchmark::DoNotOptimize(out.data());
  }
  SetCounters(state, kPngPage);
}

// The batch's PNG of the page: its row strips read, the kind found, packed and encoded.
void BM_ShapePngEncode(benchmark::State& state) {
  const DrawnShape drawn(ShapeOf(state));
  PngEncoder encoder;
  for ([[maybe_unused]] auto _ : state) {
    const std::unique_ptr<PageSource> page = drawn.drawing.Source(drawn.shape.width, drawn.shape.height, drawn.plan);
    encoder.Encode(*page);
    benchmark::DoNotOptimize(encoder.Data());
  }
  SetCounters(state, kPngPage);
}

BENCHMARK(BM_ShapeJpegFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeSourceAndEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapePngFloor)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapePngEncode)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
