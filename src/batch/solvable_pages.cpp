#include "solvable_pages.h"

#include "batch_messages.h"
#include "errors/usage_error.h"
#include "lookalike/glyph_bits.h"

namespace kestrune {

namespace {

// Whether the odd text shows on the page: the page with the odd text in its
// first cell and the page with it in its last differ. Texts drawn alike
// leave the two the same; so does a page of one cell, which has no other
// cell to tell its odd one from.
bool OddCellShows(const PageDrawing& drawing, const GridLayout& layout) {
  // A page of two cells is enough: the odd text in the first, or in the second.
  const std::int32_t width = 2 * layout.cellWidth + 2 * GridLayout::kMargin;
  const std::int32_t height = layout.rowHeight + 2 * GridLayout::kMargin;
  RandomSource scratch;
  const GridLayout small = drawing.Plan(width, height, scratch).layout;
  return drawing.Compose(width, height, {small, 0}) != drawing.Compose(width, height, {small, 1});
}

// Whether what was drawn is what the font draws: texts of white space alone,
// or a glyph of the font's own among them. Where the font could not be
// loaded (memory running short), Qt draws every character as the same box:
// that is a drawing that failed, not texts alike.
bool DrawnForSure(const PageDrawing& drawing) {
  const PuzzleTexts& texts = drawing.Texts();
  if (texts.baseText.trimmed().isEmpty() && texts.oddText.trimmed().isEmpty()) return true;
  for (const QString& text : {texts.baseText, texts.oddText}) {
    for (const char32_t character : text.toUcs4()) {
      if (HasOwnGlyph(drawing.Font(), character)) return true;
    }
  }
  return false;
}

}  // namespace

void CheckSolvable(const PagePairs& pairs, const PageShape& size) {
  for (std::size_t pair = 0; pair < pairs.Count(); ++pair) {
    const PageDrawing& drawing = pairs.Drawing(pair);
    RandomSource scratch;
    const GridLayout layout = drawing.Plan(size.width, size.height, scratch).layout;
    if (layout.CellCount() == 0) {
      throw UsageError(batch_messages::NoCellFits(size, layout.cellWidth, layout.rowHeight));
    }
    // The pixels the texts differ in where they are known, else the pages.
    const bool alike = pairs.DifferingPixels(pair) ? *pairs.DifferingPixels(pair) == 0 : !OddCellShows(drawing, layout);
    if (alike && DrawnForSure(drawing)) throw UsageError(batch_messages::DrawnAlike(drawing.Texts()));
  }
}

}  // namespace kestrune
