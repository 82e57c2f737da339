#include "solvable_pages.h"

#include "batch_messages.h"
#include "usage_error.h"

namespace kestrune {

namespace {

// Whether the odd text shows on the page: the page with the odd text in its
// first cell and the page with it in its last differ. Texts drawn alike
// leave the two the same; so does a page of one cell, which has no other
// cell to tell its odd one from.
bool OddCellShows(const PageDrawing& drawing, std::int32_t size, const GridLayout& layout) {
  const auto last = static_cast<std::uint32_t>(layout.CellCount() - 1);
  return drawing.Compose(size, size, {layout, 0}) != drawing.Compose(size, size, {layout, last});
}

}  // namespace

void CheckSolvable(const PagePairs& pairs, std::int32_t size) {
  for (std::size_t pair = 0; pair < pairs.Count(); ++pair) {
    const PageDrawing& drawing = pairs.Drawing(pair);
    RandomSource scratch;
    const GridLayout layout = drawing.Plan(size, size, scratch).layout;
    if (layout.CellCount() == 0) throw UsageError(batch_messages::NoCellFits(size, layout));
    // The pixels the texts differ in where they are known, else the pages.
    if (pairs.DifferingPixels(pair) == 0 || (!pairs.DifferingPixels(pair) && !OddCellShows(drawing, size, layout))) {
      throw UsageError(batch_messages::DrawnAlike(drawing.Texts()));
    }
  }
}

}  // namespace kestrune
