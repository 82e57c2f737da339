#include "text_stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include "page_raster.h"
#include "text_canvas.h"

namespace kestrune {

namespace {

// The smallest rectangle holding every black pixel; empty when there is none.
// Nothing when a pixel is neither white nor black.
std::optional<QRect> InkBounds(const QImage& canvas) {
  QRect bounds;
  for (int y = 0; y < canvas.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      if (row[x] == kWhite) continue;
      if (row[x] != kBlack) return std::nullopt;
      bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace

std::optional<TextStamp> TextStamp::Render(const QFont& font, const QString& text, const QImage& pageLike) {
  if (pageLike.format() != kPageFormat) return std::nullopt;
  QImage probe = PageProbe();
  probe.setDotsPerMeterX(pageLike.dotsPerMeterX());
  probe.setDotsPerMeterY(pageLike.dotsPerMeterY());
  const int advance = QFontMetrics(font, &probe).horizontalAdvance(text);
  // A text whose canvas would be larger than the largest page is left to
  // drawText, cell by cell.
  const std::optional<TextCanvas> drawn = DrawTextWithRoom(font, text, advance, pageLike, InkBounds);
  if (!drawn) return std::nullopt;
  if (drawn->ink.isEmpty()) return TextStamp(QImage(), QPoint());
  return TextStamp(drawn->canvas.copy(drawn->ink), drawn->origin + drawn->ink.topLeft());
}

void TextStamp::Put(QImage& page, CellOrigin origin) const {
  if (ink_.isNull()) return;
  const QRect placed(QPoint(origin.x, origin.y) + offset_, ink_.size());
  const QRect target = placed & page.rect();
  if (target.isEmpty()) return;
  const int width = target.width();
  const int fromX = target.left() - placed.left();
  const int fromY = target.top() - placed.top();
  // Ink is pure black and the rest pure white, so AND keeps what the page has
  // under white and turns black under ink, exactly what drawing the text does.
  for (int y = 0; y < target.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(ink_.constScanLine(fromY + y)) + fromX;
    auto* to = reinterpret_cast<QRgb*>(page.scanLine(target.top() + y)) + target.left();
    for (int x = 0; x < width; ++x) to[x] &= from[x];
  }
}

}  // namespace kestrune
