#include "puzzle_stamps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "page_raster.h"

namespace kestrune {

namespace {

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

// Every row of cells but the odd one holds the same pixels, so a plain row and
// the odd row are stamped once each onto white strips as wide as the page and
// as tall as a row's ink, and then laid down row after row: a few long runs
// instead of a small copy per cell.
class RowStrips {
 public:
  RowStrips(const PuzzlePlan& plan, const PuzzleStamps& stamps, int pageWidth, QRect ink)
      : layout_(plan.layout),
        inkTop_(ink.top()),
        oddRow_(static_cast<std::int32_t>(plan.oddIndex) / layout_.columnCount),
        odd_(Stamp(plan, oddRow_, stamps, pageWidth, ink)),
        plain_(layout_.rowCount > 1 ? Stamp(plan, oddRow_ == 0 ? 1 : 0, stamps, pageWidth, ink)
                                    : QImage()) {}

  const QImage& Of(std::int32_t row) const { return row == oddRow_ ? odd_ : plain_; }
  int Height() const { return odd_.height(); }
  // The page line where row `row`'s strip starts, above the page for ink
  // reaching over the top margin.
  int Top(std::int32_t row) const { return layout_.Origin(row, 0).y + inkTop_; }

 private:
  static QImage Stamp(const PuzzlePlan& plan, std::int32_t row, const PuzzleStamps& stamps,
                      int pageWidth, QRect ink) {
    QImage strip = AllocatePageRaster(pageWidth, ink.height());
    strip.fill(kWhite);
    for (std::int32_t column = 0; column < plan.layout.columnCount; ++column) {
      const TextStamp& stamp = plan.IsOdd(row, column) ? stamps.odd : stamps.base;
      stamp.Put(strip, {plan.layout.Origin(row, column).x, -ink.top()});
    }
    return strip;
  }

  const GridLayout& layout_;
  int inkTop_;
  std::int32_t oddRow_;
  QImage odd_;
  QImage plain_;
};

// Nothing when no cell would show any ink.
std::optional<QRect> InkOfARow(const PuzzlePlan& plan, const PuzzleStamps& stamps) {
  const QRect ink = stamps.base.InkRect() | stamps.odd.InkRect();
  if (plan.layout.CellCount() == 0 || ink.isEmpty()) return std::nullopt;
  return ink;
}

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
  const std::optional<QRect> ink = InkOfARow(plan, stamps);
  if (!ink) {
    page.fill(kWhite);
    return page;
  }
  const RowStrips strips(plan, stamps, width, *ink);
  const auto whiteLines = [&page, width](int first, int last) {
    for (int y = first; y < last; ++y) std::fill_n(Line(page, y), width, kWhite);
  };
  // Each line is written once, from top to bottom: white, or the first strip
  // over it copied, with any later strip over it ANDed on.
  int written = 0;  // lines [0, written) have their first strip or their white
  for (std::int32_t row = 0; row < plan.layout.rowCount; ++row) {
    const int top = strips.Top(row);
    const int first = std::clamp(top, 0, height);
    const int last = std::clamp(top + strips.Height(), 0, height);
    whiteLines(written, first);
    for (int y = first; y < last; ++y) {
      const QRgb* from = Line(strips.Of(row), y - top);
      if (y < written) {
        AndPixels(Line(page, y), from, width);
      } else {
        std::copy_n(from, width, Line(page, y));
      }
    }
    written = std::max({written, first, last});
  }
  whiteLines(written, height);
  return page;
}

}  // namespace kestrune
