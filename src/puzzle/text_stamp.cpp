#include "text_stamp.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdint>

#include "page_raster.h"
#include "page_sizes.h"

namespace kestrune {

namespace {

// How far around a text its ink is looked for, in line heights, before it is
// left to drawText.
constexpr int kMostSpareLines = 8;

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

// A blank raster of the page's format and resolution, so that the font
// resolves to the same pixel size as on the page.
QImage CanvasLike(const QImage& pageLike, QSize size) {
  QImage canvas = AllocatePageRaster(size.width(), size.height());
  canvas.setDotsPerMeterX(pageLike.dotsPerMeterX());
  canvas.setDotsPerMeterY(pageLike.dotsPerMeterY());
  return canvas;
}

}  // namespace

std::optional<TextStamp> TextStamp::Render(const QFont& font, const QString& text, const QImage& pageLike) {
  if (pageLike.format() != kPageFormat) return std::nullopt;
  QImage probe = PageProbe();
  probe.setDotsPerMeterX(pageLike.dotsPerMeterX());
  probe.setDotsPerMeterY(pageLike.dotsPerMeterY());
  const QFontMetrics metrics(font, &probe);
  const QRect textBox(0, 0, metrics.horizontalAdvance(text), metrics.height());
  const int mostSpare = kMostSpareLines * metrics.height();
  // The font's idea of the ink, as far as it lies within reach of the text
  // box: an engine that cannot place a script's glyphs puts it 100,000 pixels
  // away, and a canvas that large is not to be had.
  const QRect reach = textBox.adjusted(-mostSpare, -mostSpare, mostSpare, mostSpare);
  const QRect fontsInk = metrics.boundingRect(text).translated(0, metrics.ascent()) & reach;

  // The cell's text box and the font's idea of the ink, with room to spare
  // around them, since that idea can be short of the truth: zero-width vowel
  // signs, for one, draw a whole character's width left of their position.
  // Ink touching the canvas edge may go on beyond it, so the room grows.
  for (int spare = std::max(1, metrics.height()); spare <= mostSpare; spare *= 2) {
    const QRect area = (textBox | fontsInk).adjusted(-spare, -spare, spare, spare);
    // A text needing a canvas larger than the largest page is left to
    // drawText, cell by cell; a smaller one that cannot be had is memory
    // running out.
    const std::int64_t largestPage = std::int64_t{kPageSizes.back()} * kPageSizes.back();
    if (std::int64_t{area.width()} * area.height() > largestPage) return std::nullopt;
    QImage canvas = CanvasLike(pageLike, area.size());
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
    if (canvas.rect().adjusted(1, 1, -1, -1).contains(*ink)) {
      return TextStamp(canvas.copy(*ink), area.topLeft() + ink->topLeft());
    }
  }
  return std::nullopt;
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
