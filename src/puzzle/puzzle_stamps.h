#pragma once

#include <QFont>
#include <QImage>
#include <optional>

#include "puzzle_plan.h"
#include "text_stamp.h"

namespace kestrune {

// Both texts of a puzzle as stamps: pages drawn from them need no font, so
// they can be drawn on worker threads, where the platform may not allow text.
struct PuzzleStamps {
  TextStamp base;
  TextStamp odd;
};

// Nothing when either text cannot be stamped exactly (see TextStamp::Render).
std::optional<PuzzleStamps> MakePuzzleStamps(const PuzzleTexts& texts, const QFont& font,
                                             const QImage& pageLike);

// Puts every cell of `plan` on `page`, the odd one with the odd text: the
// same pixels as drawing each cell's text with QPainter::drawText.
void StampPuzzle(QImage& page, const PuzzlePlan& plan, const PuzzleStamps& stamps);

// A new white page with the puzzle stamped on it, the pixels of ResetPage and
// StampPuzzle, but each line written once instead of filled and then
// stamped: a batch making pages on every core is held back by memory traffic.
QImage ComposePuzzlePage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan,
                         const PuzzleStamps& stamps);

}  // namespace kestrune
