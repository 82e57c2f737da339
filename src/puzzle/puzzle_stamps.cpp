#include "puzzle_stamps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrune {

namespace {

constexpr QRgb kWhite = 0xffffffff;

// One row of cells on a white strip as wide as the page and as tall as the
// ink of a row, the strip's top `inkTop` below the row's origin.
QImage StampRow(const DrawnPuzzle& puzzle, std::int32_t row, const PuzzleStamps& stamps,
                int pageWidth, int inkTop, int inkHeight) {
  QImage strip(pageWidth, inkHeight, kPageFormat);
  strip.fill(kWhite);
  for (std::int32_t column = 0; column < puzzle.layout.columnCount; ++column) {
    const TextStamp& stamp = puzzle.IsOdd(row, column) ? stamps.odd : stamps.base;
    stamp.Put(strip, {puzzle.layout.Origin(row, column).x, -inkTop});
  }
  return strip;
}

// ANDs pixels two at a time: a plain 32-bit loop is left unvectorised at -O2
// and took twice as long.
void AndPixels(QRgb* to, const QRgb* from, qsizetype count) {
  qsizetype i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint64_t pair = 0;
    std::uint64_t mask = 0;
    std::memcpy(&pair, to + i, sizeof pair);
    std::memcpy(&mask, from + i, sizeof mask);
    pair &= mask;
    std::memcpy(to + i, &pair, sizeof pair);
  }
  for (; i < count; ++i) to[i] &= from[i];
}

// ANDs `strip` onto the page rows from `top` down, clipped to the page; the
// strip is exactly as wide as the page, so the rows are one run of pixels.
void PutStrip(QImage& page, const QImage& strip, int top) {
  const int first = std::max(top, 0);
  const int last = std::min(top + strip.height(), page.height());
  if (first >= last) return;
  AndPixels(reinterpret_cast<QRgb*>(page.scanLine(first)),
            reinterpret_cast<const QRgb*>(strip.constScanLine(first - top)),
            static_cast<qsizetype>(last - first) * page.width());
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

void StampPuzzle(QImage& page, const DrawnPuzzle& puzzle, const PuzzleStamps& stamps) {
  const GridLayout& layout = puzzle.layout;
  const QRect ink = stamps.base.InkRect() | stamps.odd.InkRect();
  if (layout.CellCount() == 0 || ink.isEmpty()) return;
  // Every row but the odd one holds the same pixels, so a row is stamped once
  // and then laid down row after row: a few long runs instead of a small copy
  // per cell. AND is order-free, so overlapping rows come out as drawn.
  const std::int32_t oddRow = static_cast<std::int32_t>(puzzle.oddIndex) / layout.columnCount;
  const std::int32_t plainRow = oddRow == 0 ? 1 : 0;
  const QImage oddStrip = StampRow(puzzle, oddRow, stamps, page.width(), ink.top(), ink.height());
  const QImage plainStrip = layout.rowCount > 1
      ? StampRow(puzzle, plainRow, stamps, page.width(), ink.top(), ink.height())
      : QImage();
  for (std::int32_t row = 0; row < layout.rowCount; ++row) {
    PutStrip(page, row == oddRow ? oddStrip : plainStrip, layout.Origin(row, 0).y + ink.top());
  }
}

}  // namespace kestrune
