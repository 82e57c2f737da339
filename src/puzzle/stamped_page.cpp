/*
 * Turns row strips into pages in two ways: StampedPage yields one line at a time, which
 * ComposePuzzlePage copies into a new raster, while StampPuzzle ANDs the strips onto a page that
 * already has contents. Both get their strips from StripsOf, which gives none when no ink would
 * show.
 */
#include "stamped_page.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "page_raster.h"

namespace kestrune {

namespace {

QRgb* Pixels(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
const QRgb* Pixels(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

QImage WhiteLine(int width) {
  QImage line = AllocatePageRaster(width, 1);
  line.fill(kWhite);
  return line;
}

std::optional<RowStrips> StripsOf(std::int32_t width, const PuzzlePlan& plan, const PuzzleStamps& stamps,
                                  QImage plainStrip = {}) {
  const std::optional<QRect> ink = InkOfARow(plan, stamps);
  // Must come before the strips are built: their constructor divides by the column count.
  if (!ink) return std::nullopt;
  return std::optional<RowStrips>(std::in_place, plan, stamps, width, *ink, std::move(plainStrip));
}

}  // namespace

StampedPage::StampedPage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan, const PuzzleStamps& stamps,
                         QImage plainStrip)
    : width_(width),
      height_(height),
      white_(WhiteLine(width)),
      strips_(StripsOf(width, plan, stamps, std::move(plainStrip))) {}

const QRgb* StampedPage::Line(int y, QRgb* scratch) const {
  const QRgb* line = strips_ ? strips_->Line(y, scratch) : nullptr;
  // Every blank line returns the same pointer, which tells the reader that their pixels are equal.
  return line != nullptr ? line : Pixels(white_, 0);
}

void StampPuzzle(QImage& page, const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  const std::optional<RowStrips> strips = StripsOf(page.width(), plan, stamps);
  if (!strips) return;
  // Kept apart from the page, whose own pixels must survive until the AND.
  std::vector<QRgb> scratch(static_cast<std::size_t>(page.width()));
  for (int y = 0; y < page.height(); ++y) {
    const QRgb* line = strips->Line(y, scratch.data());
    if (line != nullptr) AndPixels(Pixels(page, y), line, page.width());
  }
}

QImage ComposePuzzlePage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  QImage page = AllocatePageRaster(width, height);
  const StampedPage stamped(width, height, plan, stamps);
  for (int y = 0; y < height; ++y) {
    QRgb* line = Pixels(page, y);
    // The page's line doubles as scratch, so overlapping rows are built in place and only lines
    // held elsewhere need copying.
    const QRgb* from = stamped.Line(y, line);
    if (from != line) std::copy_n(from, width, line);
  }
  return page;
}

}  // namespace kestrune
