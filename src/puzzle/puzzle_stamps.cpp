#include "puzzle_stamps.h"

#include <algorithm>
#include <cstdint>

#include "page_raster.h"
#include "row_strips.h"
#include "stamped_page.h"

namespace kestrune {

namespace {

QRgb* Line(QImage& page, int y) { return reinterpret_cast<QRgb*>(page.scanLine(y)); }
const QRgb* Line(const QImage& strip, int y) {
  return reinterpret_cast<const QRgb*>(strip.constScanLine(y));
}

}  // namespace

std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font,
                                             const QImage& pageLike) {
  std::optional<TextStamp> base = TextStamp::Render(font, texts.baseText, pageLike);
  if (!base) return std::nullopt;
  std::optional<TextStamp> odd = TextStamp::Render(font, texts.oddText, pageLike);
  if (!odd) return std::nullopt;
  return PuzzleStamps{std::move(*base), std::move(*odd)};
}

void StampPuzzle(QImage& page, const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  const std::optional<QRect> ink = InkOfARow(plan, stamps);
  if (!ink) return;
  const RowStrips strips(plan, stamps, page.width(), *ink);
  // AND is order-free, so rows whose ink overlaps come out as drawn.
  for (std::int32_t row = 0; row < plan.layout.rowCount; ++row) {
    const int top = strips.Top(row);
    const int first = std::max(top, 0);
    const int last = std::min(top + strips.Height(), page.height());
    if (first >= last) continue;
    // The strip is as wide as the page: its lines are one run of pixels.
    AndPixels(Line(page, first), Line(strips.Of(row), first - top),
              static_cast<qsizetype>(last - first) * page.width());
  }
}

QImage ComposePuzzlePage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan,
                         const PuzzleStamps& stamps) {
  QImage page = AllocatePageRaster(width, height);
  const StampedPage stamped(width, height, plan, stamps);
  for (int y = 0; y < height; ++y) {
    QRgb* line = Line(page, y);
    const QRgb* from = stamped.Line(y, line);
    if (from != line) std::copy_n(from, width, line);
  }
  return page;
}

}  // namespace kestrune
