/*
 * Draws a text the way a page cell does and answers questions about an image's pixels by reading
 * them one at a time. White, black and grey are judged by the exact QRgb value, alpha included, so
 * a transparent white pixel is not white here. Only the red check allows a tolerance.
 */
#include "images.h"

#include <QFontMetrics>
#include <QPainter>

namespace kestrune::test {

namespace {

// Counts the pixels for which `count(x, y)` holds.
template <typename Count>
int PixelsWhere(const QImage& image, const Count& count) {
  int pixels = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels += count(x, y) ? 1 : 0;
  }
  return pixels;
}

}  // namespace

bool IsAllWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

QImage DrawnAtCellOrigin(const QFont& font, const QString& text, int width) {
  // The canvas is 96 pixels high, leaving 48 above the cell's top for ink that rises over the
  // line.
  QImage canvas(width, 2 * kDrawnOrigin.y(), QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // drawText takes the baseline, not the top: with an ascent of 20 the text goes to y 68, so its
  // line starts at 48.
  painter.drawText(kDrawnOrigin.x(), kDrawnOrigin.y() + QFontMetrics(font, &canvas).ascent(), text);
  return canvas;
}

int BlackPixels(const QImage& image) {
  return PixelsWhere(image, [&image](int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); });
}

// The loop runs over `a`'s size, so `b` must be the same size.
int PixelsDifferingBetween(const QImage& a, const QImage& b) {
  return PixelsWhere(a, [&a, &b](int x, int y) { return a.pixel(x, y) != b.pixel(x, y); });
}

bool HasGrey(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (pixel != qRgb(0, 0, 0) && pixel != qRgb(255, 255, 255)) return true;
    }
  }
  return false;
}

bool IsRed(QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 90 && qBlue(pixel) < 90; }

}  // namespace kestrune::test
