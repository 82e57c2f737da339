/*
 * Draws a text on ever larger white canvases until its ink, as the caller's InkFinder reports it,
 * clears the edges. Font metrics at the page's resolution give the first guess of the area; each
 * round then draws on a fresh canvas and either returns it or doubles the margin.
 */
#include "text_canvas.h"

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

// How far around a text its ink is looked for, in line heights.
constexpr int kMostSpareLines = 8;

}  // namespace

std::optional<TextCanvas> DrawTextWithRoom(const QFont& font, const QString& text, int advance, const QImage& pageLike,
                                           const InkFinder& inkOf) {
  QImage probe = PageProbe();
  probe.setDotsPerMeterX(pageLike.dotsPerMeterX());
  probe.setDotsPerMeterY(pageLike.dotsPerMeterY());
  const QFontMetrics metrics(font, &probe);
  const QRect textBox(0, 0, advance, metrics.height());
  const int mostSpare = kMostSpareLines * metrics.height();
  // The font's idea of the ink, as far as it lies within reach of the text box.
  const QRect reach = textBox.adjusted(-mostSpare, -mostSpare, mostSpare, mostSpare);
  // boundingRect is relative to the baseline, so it moves down by the ascent to share the text
  // box's origin.
  const QRect fontsInk = metrics.boundingRect(text).translated(0, metrics.ascent()) & reach;
  // A line height of 20 tries margins of 20, 40, 80 and 160; a height of 0 tries none and gives
  // nothing.
  for (int spare = std::max(1, metrics.height()); spare <= mostSpare; spare *= 2) {
    const QRect area = (textBox | fontsInk).adjusted(-spare, -spare, spare, spare);
    const std::int64_t largestPage = std::int64_t{kPageSizes.back()} * kPageSizes.back();
    if (std::int64_t{area.width()} * area.height() > largestPage) return std::nullopt;
    QImage canvas = AllocatePageRaster(area.width(), area.height());
    canvas.setDotsPerMeterX(pageLike.dotsPerMeterX());
    canvas.setDotsPerMeterY(pageLike.dotsPerMeterY());
    canvas.fill(kWhite);
    {
      // The painter must end before the canvas is read and moved out.
      QPainter painter(&canvas);
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.setBackgroundMode(Qt::TransparentMode);
      painter.drawText(-area.left(), -area.top() + metrics.ascent(), text);
    }
    const std::optional<QRect> ink = inkOf(canvas);
    if (!ink) return std::nullopt;
    // Ink on the outermost pixels may have been cut off, so one clear pixel is required on each
    // side.
    if (ink->isEmpty() || canvas.rect().adjusted(1, 1, -1, -1).contains(*ink)) {
      return TextCanvas{std::move(canvas), area.topLeft(), *ink};
    }
  }
  return std::nullopt;
}

}  // namespace kestrune
