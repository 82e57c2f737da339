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
  // The text as QPainter::drawText leaves it on a white `pageLike` (same format
  // and resolution) with its top-left at a cell origin. Nothing when a stamp
  // would not reproduce drawText pixel for pixel: a page format other than
  // kPageFormat, shades of grey (those blend, so overlapping cells would come
  // out differently), ink reaching the edge of the area examined, or a text
  // needing a raster larger than the largest page. Throws OutOfMemoryError
  // when a smaller raster cannot be had.
  static std::optional<TextStamp> Render(const QFont& font, const QString& text, const QImage& pageLike);

  // Blackens the pixels the text's ink covers with its top-left at `origin`,
  // clipped to the page; every other pixel keeps its colour, as under drawText
  // with a transparent background.
  void Put(QImage& page, CellOrigin origin) const;

  // Where the ink lies relative to the cell origin; empty for a text without ink.
  QRect InkRect() const { return ink_.isNull() ? QRect() : QRect(offset_, ink_.size()); }

  // The ink itself, black on white, InkRect()'s size; null for a text without ink.
  const QImage& Ink() const { return ink_; }

 private:
  TextStamp(QImage ink, QPoint offset) : ink_(std::move(ink)), offset_(offset) {}

  QImage ink_;     // black ink on white; null for a text without ink
  QPoint offset_;  // of ink_'s top-left from the cell origin
};

}  // namespace kestrune
