#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <optional>

#include "grid_layout.h"

class QFont;
class QString;

namespace kestrune {

// One text drawn once and then put on a page cell after cell: drawing a text
// costs a shaping pass and a glyph blit every time, putting a stamp a few row
// operations. Putting needs no font, so it is safe on any thread.
class TextStamp {
 public:
  // Which inks a stamp may hold.
  enum class Shades {
    kBlackOnly,  // black and white: putting it is drawText's pixels on any page
    kGrey,       // anti-aliased too: drawText's pixels only where the page is white under the ink
  };

  // The text as QPainter::drawText leaves it on a white `pageLike` (same format
  // and resolution) with its top-left at a cell origin. Nothing when a stamp
  // would not reproduce drawText pixel for pixel: a page format other than
  // kPageFormat, shades of grey when `shades` is kBlackOnly or the glyphs
  // are too large for Qt's glyph cache, ink reaching the
  // edge of the area examined, or a text needing a raster larger than the
  // largest page. Throws OutOfMemoryError when a smaller raster cannot be had.
  static std::optional<TextStamp> Render(const QFont& font, const QString& text, const QImage& pageLike,
                                         Shades shades = Shades::kBlackOnly);

  // ANDs the text's ink onto the page with its top-left at `origin`, clipped
  // to the page. Black ink turns black and white leaves what was there, as
  // under drawText with a transparent background; grey ink is drawText's
  // pixel only on white, since drawText blends it with what it covers.
  // Throws OutOfMemoryError when a page shared with another cannot be copied.
  void Put(QImage& page, CellOrigin origin) const;

  // Whether any of the ink is neither black nor white.
  bool IsGrey() const { return grey_; }

  // Where the ink lies relative to the cell origin; empty for a text without ink.
  QRect InkRect() const { return ink_.isNull() ? QRect() : QRect(offset_, ink_.size()); }

  // The ink itself on white, InkRect()'s size; null for a text without ink.
  const QImage& Ink() const { return ink_; }

 private:
  TextStamp(QImage ink, QPoint offset, bool grey) : ink_(std::move(ink)), offset_(offset), grey_(grey) {}

  QImage ink_;     // the ink on white; null for a text without ink
  QPoint offset_;  // of ink_'s top-left from the cell origin
  bool grey_;
};

}  // namespace kestrune
