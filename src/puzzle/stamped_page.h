#pragma once

#include <QImage>
#include <cstdint>
#include <optional>

#include "puzzle_plan.h"
#include "raster_page.h"
#include "row_strips.h"

namespace kestrune {

// A white page with a puzzle stamped on it, as the pixels of WhitePage and
// StampPuzzle, held as its row strips: each line is white, a line of one
// strip, or (where rows' ink overlaps) the AND of several. No whole raster is
// needed to encode it. Needs no font, so it is made and read on any thread.
class StampedPage final : public PageSource {
 public:
  // Throws Error(messages::kOutOfMemory) when its strips cannot be had.
  // `plainStrip`, when not null, is PlainRowStrip's for the plan, made before.
  StampedPage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan, const PuzzleStamps& stamps,
              QImage plainStrip = {});

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  const QRgb* Line(int y, QRgb* scratch) const override;

 private:
  int width_;
  int height_;
  QImage white_;                     // one white line
  std::optional<RowStrips> strips_;  // none when no cell shows ink
};

// Puts every cell of `plan` on `page`, the odd one with the odd text: the
// same pixels as drawing each cell's text with QPainter::drawText.
void StampPuzzle(QImage& page, const PuzzlePlan& plan, const PuzzleStamps& stamps);

// A new white page with the puzzle stamped on it, the pixels of WhitePage and
// StampPuzzle, but each line written once instead of filled and then
// stamped: a batch making pages on every core is held back by memory traffic.
QImage ComposePuzzlePage(std::int32_t width, std::int32_t height, const PuzzlePlan& plan, const PuzzleStamps& stamps);

}  // namespace kestrune
