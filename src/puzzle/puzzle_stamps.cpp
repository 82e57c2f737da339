#include "puzzle_stamps.h"

#include <array>
#include <utility>

#include "page_raster.h"

namespace kestrune {

namespace {

// Whole steps of `step`, first to last, taking in every shift by which
// [from, to] meets [low, high] (and at most one more at either end).
std::pair<int, int> StepsMeeting(int low, int high, int from, int to, int step) {
  const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  return {floorDiv(low - to, step), -floorDiv(from - high, step)};
}

// Whether `later`'s ink moved by `shift` shares with `earlier`'s a pixel
// that is not white in both and not black in both.
bool InksMeet(const TextStamp& earlier, const TextStamp& later, QPoint shift) {
  const QRect first = earlier.InkRect();
  const QRect second = later.InkRect().translated(shift);
  const QRect shared = first & second;
  for (int y = shared.top(); y <= shared.bottom(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(earlier.Ink().constScanLine(y - first.top())) - first.left();
    const auto* b = reinterpret_cast<const QRgb*>(later.Ink().constScanLine(y - second.top())) - second.left();
    for (int x = shared.left(); x <= shared.right(); ++x) {
      if (a[x] != kWhite && b[x] != kWhite && (a[x] != kBlack || b[x] != kBlack)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font, const QImage& pageLike,
                                             TextStamp::Shades shades) {
  std::optional<TextStamp> base = TextStamp::Render(font, texts.baseText, pageLike, shades);
  if (!base) return std::nullopt;
  std::optional<TextStamp> odd = TextStamp::Render(font, texts.oddText, pageLike, shades);
  if (!odd) return std::nullopt;
  return PuzzleStamps{std::move(*base), std::move(*odd)};
}

bool GreyInkMeets(const PuzzleStamps& stamps, const GridLayout& cells) {
  if (!stamps.IsGrey() || cells.cellWidth <= 0 || cells.rowHeight <= 0) return false;
  // Every pair of texts two different cells can hold (there is one odd cell),
  // at every distance of cells at which their inks' rectangles meet.
  const std::array<std::pair<const TextStamp*, const TextStamp*>, 3> pairs{
      {{&stamps.base, &stamps.base}, {&stamps.base, &stamps.odd}, {&stamps.odd, &stamps.base}}};
  for (const auto& [earlier, later] : pairs) {
    const QRect a = earlier->InkRect();
    const QRect b = later->InkRect();
    if (a.isEmpty() || b.isEmpty()) continue;
    const auto [firstRow, lastRow] = StepsMeeting(a.top(), a.bottom(), b.top(), b.bottom(), cells.rowHeight);
    const auto [firstColumn, lastColumn] = StepsMeeting(a.left(), a.right(), b.left(), b.right(), cells.cellWidth);
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = firstColumn; column <= lastColumn; ++column) {
        if (row == 0 && column == 0) continue;
        if (InksMeet(*earlier, *later, QPoint(column * cells.cellWidth, row * cells.rowHeight))) return true;
      }
    }
  }
  return false;
}

}  // namespace kestrune
