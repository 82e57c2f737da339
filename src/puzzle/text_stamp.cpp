#include "text_stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include "puzzle_page.h"

namespace kestrune {

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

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

std::optional<TextStamp> TextStamp::Render(const QFont& font, const QString& text,
                                           const QImage& pageLike) {
  if (pageLike.format() != kPageFormat) return std::nullopt;
  // The canvas has the page's resolution, so that the font resolves to the
  // same pixel size as on the page.
  QImage canvas(1, 1, kPageFormat);
  canvas.setDotsPerMeterX(pageLike.dotsPerMeterX());
  canvas.setDotsPerMeterY(pageLike.dotsPerMeterY());
  const QFontMetrics metrics(font, &canvas);

  // The cell's text box and the font's idea of the ink, with a whole line
  // height to spare around them: ink found at the canvas edge may go on
  // beyond it, and is left to drawText.
  const int spare = metrics.height();
  const QRect textBox(0, 0, metrics.horizontalAdvance(text), metrics.height());
  const QRect area = (textBox | metrics.boundingRect(text).translated(0, metrics.ascent()))
                         .adjusted(-spare, -spare, spare, spare);

  canvas = QImage(area.size(), kPageFormat);
  canvas.setDotsPerMeterX(pageLike.dotsPerMeterX());
  canvas.setDotsPerMeterY(pageLike.dotsPerMeterY());
  canvas.fill(kWhite);
  {
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(-area.left(), -area.top() + metrics.ascent(), text);
  }

  const std::optional<QRect> ink = InkBounds(canvas);
  if (!ink) return std::nullopt;
  if (ink->isEmpty()) return TextStamp(QImage(), QPoint());
  if (!canvas.rect().adjusted(1, 1, -1, -1).contains(*ink)) return std::nullopt;
  return TextStamp(canvas.copy(*ink), area.topLeft() + ink->topLeft());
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
