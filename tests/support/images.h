#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>

namespace kestrune::test {

// Every pixel pure white (a null image counts as white).
bool IsAllWhite(const QImage& image);

// A text drawn with QPainter::drawText as a page cell draws it, black on a
// white 32-bit raster, with the cell origin at kDrawnOrigin: room enough
// around it for the ink of short texts, or as wide as `width`.
inline const QPoint kDrawnOrigin(48, 48);
QImage DrawnAtCellOrigin(const QFont& font, const QString& text, int width = 2 * kDrawnOrigin.x());

// A pixel neither pure black nor pure white.
bool HasGrey(const QImage& image);

// Red as the answer mark draws it, after a round trip through JPEG or a PDF
// renderer's smoothing.
bool IsRed(QRgb pixel);

// Pixels that are pure black; pixels in which two images of a size differ.
int BlackPixels(const QImage& image);
int PixelsDifferingBetween(const QImage& a, const QImage& b);

}  // namespace kestrune::test
