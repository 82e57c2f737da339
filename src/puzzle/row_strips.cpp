/*
 * Stamps at most two strips, the odd row's and a plain one, and answers each page line from them.
 * A line is found by working out the first row whose strip reaches it, then taking in the rows
 * after it while their strips start at or above that line. The plan must have cells, since the odd
 * row is found by dividing by the column count.
 */
#include "row_strips.h"

#include <algorithm>
#include <utility>

#include "page_raster.h"

namespace kestrune {

namespace {

QImage StampedRow(const PuzzlePlan& plan, std::int32_t row, const PuzzleStamps& stamps, int pageWidth, QRect ink) {
  QImage strip = AllocatePageRaster(pageWidth, ink.height());
  strip.fill(kWhite);
  for (std::int32_t column = 0; column < plan.layout.columnCount; ++column) {
    const TextStamp& stamp = plan.IsOdd(row, column) ? stamps.odd : stamps.base;
    stamp.Put(strip, {plan.layout.Origin(row, column).x, -ink.top()});
  }
  return strip;
}

}  // namespace

RowStrips::RowStrips(const PuzzlePlan& plan, const PuzzleStamps& stamps, int pageWidth, QRect ink, QImage plain)
    : layout_(plan.layout),
      inkTop_(ink.top()),
      oddRow_(static_cast<std::int32_t>(plan.oddIndex) / layout_.columnCount),
      odd_(StampedRow(plan, oddRow_, stamps, pageWidth, ink)),
      plain_(layout_.rowCount < 2 ? QImage()
             : plain.isNull()     ? PlainRowStrip(plan, stamps, pageWidth, ink)
                                  : std::move(plain)),
      oddBits_(std::as_const(odd_).constBits()),
      plainBits_(std::as_const(plain_).constBits()),
      stride_(odd_.bytesPerLine()),
      height_(odd_.height()) {}

QImage PlainRowStrip(const PuzzlePlan& plan, const PuzzleStamps& stamps, int pageWidth, QRect ink) {
  const std::int32_t oddRow = static_cast<std::int32_t>(plan.oddIndex) / plan.layout.columnCount;
  // Row 0 serves unless it holds the odd cell, hence the need for a second row.
  return StampedRow(plan, oddRow == 0 ? 1 : 0, stamps, pageWidth, ink);
}

std::int32_t RowStrips::FirstRowReaching(int y) const {
  // Row r's strip covers lines [Top(r), Top(r) + Height()); rows are
  // rowHeight apart, so the first with Top(r) + Height() > y is found by
  // division (rounding towards minus infinity for lines above the grid).
  const int past = y - Top(0) - Height() + 1;
  if (past <= 0) return 0;
  return std::min((past + layout_.rowHeight - 1) / layout_.rowHeight, layout_.rowCount);
}

const QRgb* RowStrips::Line(int y, QRgb* scratch) const {
  std::int32_t row = FirstRowReaching(y);
  if (row == layout_.rowCount || Top(row) > y) return nullptr;
  const QRgb* first = LineOf(row, y);
  if (++row == layout_.rowCount || Top(row) > y) return first;
  const int width = odd_.width();
  // The strip serves many page lines, so the AND must go into a copy of its line.
  std::copy_n(first, width, scratch);
  for (; row < layout_.rowCount && Top(row) <= y; ++row) AndPixels(scratch, LineOf(row, y), width);
  return scratch;
}

std::optional<QRect> InkOfARow(const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  const QRect ink = stamps.base.InkRect() | stamps.odd.InkRect();
  if (plan.layout.CellCount() == 0 || ink.isEmpty()) return std::nullopt;
  return ink;
}

}  // namespace kestrune
