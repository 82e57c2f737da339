#include "stamped_page.h"

#include <algorithm>

#include "page_raster.h"

namespace kestrune {

namespace {

const QRgb* Pixels(const QImage& image, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y)); }

QImage WhiteLine(int width) {
  QImage line = AllocatePageRaster(width, 1);
  line.fill(kWhite);
  return line;
}

std::optional<RowStrips> StripsOf(std::int32_t width, const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  const std::optional<QRect> ink = InkOfARow(plan, stamps);
  if (!ink) return std::nullopt;
  return std::optional<RowStrips>(std::in_place, plan, stamps, width, *ink);
}

}  // namespace

StampedPage::StampedPage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan,
                         const PuzzleStamps& stamps)
    : width_(width), height_(height), white_(WhiteLine(width)), strips_(StripsOf(width, plan, stamps)) {}

const QRgb* StampedPage::Line(int y, QRgb* scratch) const {
  if (!strips_) return Pixels(white_, 0);
  const RowStrips& strips = *strips_;
  std::int32_t row = strips.FirstRowReaching(y);
  if (row == strips.RowCount() || strips.Top(row) > y) return Pixels(white_, 0);
  const QRgb* first = Pixels(strips.Of(row), y - strips.Top(row));
  if (++row == strips.RowCount() || strips.Top(row) > y) return first;
  // Rows whose ink overlaps: AND is order-free, so this is the line as drawn.
  std::copy_n(first, width_, scratch);
  for (; row < strips.RowCount() && strips.Top(row) <= y; ++row) {
    AndPixels(scratch, Pixels(strips.Of(row), y - strips.Top(row)), width_);
  }
  return scratch;
}

}  // namespace kestrune
