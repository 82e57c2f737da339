#include "solvable_pages.h"

#include "batch_messages.h"
#include "lookalike/glyph_bits.h"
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

void CheckSolvable(const PagePairs& pairs, std::int32_t size) {
  for (std::size_t pair = 0; pair < pairs.Count(); ++pair) {
    const PageDrawing& drawing = pairs.Drawing(pair);
    RandomSource scratch;
    const GridLayout layout = drawing.Plan(size, size, scratch).layout;
    if (layout.CellCount() == 0) throw UsageError(batch_messages::NoCellFits(size, layout));
    // The pixels the texts differ in where they are known, else the pages.
    const bool alike =
        pairs.DifferingPixels(pair) ? *pairs.DifferingPixels(pair) == 0 : !OddCellShows(drawing, size, layout);
    if (alike && DrawnForSure(drawing)) throw UsageError(batch_messages::DrawnAlike(drawing.Texts()));
  }
}

}  // namespace kestrune
