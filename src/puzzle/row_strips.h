#pragma once

#include <QImage>
#include <QRect>
#include <cstdint>
#include <optional>

#include "grid_layout.h"
#include "puzzle_plan.h"
#include "puzzle_stamps.h"

namespace kestrune {

// Every row of cells but the odd one holds the same pixels, so a plain row and
// the odd row are stamped once each onto white strips as wide as the page and
// as tall as a row's ink, and pages are laid down from them row after row: a
// few long runs instead of a small copy per cell.
class RowStrips {
 public:
  // `ink` is InkOfARow's for this plan; `plain`, when not null, is
  // PlainRowStrip's for its layout, made before.
  RowStrips(const PuzzlePlan& plan, const PuzzleStamps& stamps, int pageWidth, QRect ink, QImage plain = {});

  // Page line `y` as the strips that reach it leave it on white: a line of
  // the one strip there, or, where rows' ink overlaps, the AND of all of them
  // built in `scratch` (room for a line); nullptr where no strip reaches.
  // AND is order-free, so overlapping rows come out as drawn.
  const QRgb* Line(int y, QRgb* scratch) const;

 private:
  const QImage& Of(std::int32_t row) const { return row == oddRow_ ? odd_ : plain_; }
  int Height() const { return height_; }
  // The page line where row `row`'s strip starts, above the page for ink
  // reaching over the top margin.
  int Top(std::int32_t row) const { return layout_.Origin(row, 0).y + inkTop_; }
  // The first row whose strip reaches below line `y`.
  std::int32_t FirstRowReaching(int y) const;
  // The strips' lines read straight from their bits: the page's every line
  // comes through here.
  const QRgb* LineOf(std::int32_t row, int y) const {
    const uchar* bits = row == oddRow_ ? oddBits_ : plainBits_;
    return reinterpret_cast<const QRgb*>(bits + static_cast<qsizetype>(y - Top(row)) * stride_);
  }

  GridLayout layout_;
  int inkTop_;
  std::int32_t oddRow_;
  QImage odd_;
  QImage plain_;
  const uchar* oddBits_;
  const uchar* plainBits_;
  qsizetype stride_;  // of both
  int height_;        // of both
};

// The strip of a row of cells none of which is odd, for a plan of more than
// one row: the same for every plan of this layout on pages this wide.
QImage PlainRowStrip(const PuzzlePlan& plan, const PuzzleStamps& stamps, int pageWidth, QRect ink);

// Where the ink of any cell of a row lies relative to its cell origin;
// nothing when no cell would show any ink.
std::optional<QRect> InkOfARow(const PuzzlePlan& plan, const PuzzleStamps& stamps);

}  // namespace kestrune
