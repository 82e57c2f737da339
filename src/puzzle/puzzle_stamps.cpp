/*
 * Renders the base text, then the odd one, with the same font and page-like image, and gives up at
 * the first that fails.
 */
#include "puzzle_stamps.h"

namespace kestrune {

std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font, const QImage& pageLike) {
  std::optional<TextStamp> base = TextStamp::Render(font, texts.baseText, pageLike);
  if (!base) return std::nullopt;
  std::optional<TextStamp> odd = TextStamp::Render(font, texts.oddText, pageLike);
  if (!odd) return std::nullopt;
  return PuzzleStamps{std::move(*base), std::move(*odd)};
}

}  // namespace kestrune
