#pragma once

#include <QImage>
#include <QRgb>
#include <cstdint>
#include <cstring>

namespace kestrune {

// Pixel format of every page: 32-bit 0xffRRGGBB, the format screens draw fastest.
inline constexpr QImage::Format kPageFormat = QImage::Format_RGB32;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlack = 0xff000000;

// ANDs `count` pixels of `from` onto `to`: how stamps and strips are laid over a
// page, since ink is pure black and everything else pure white. Two pixels at a
// time: a plain 32-bit loop is left unvectorised at -O2 and took twice as
// long; inline, since stamps AND many short lines.
inline void AndPixels(QRgb* to, const QRgb* from, qsizetype count) {
  qsizetype i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint64_t pair = 0;
    std::uint64_t mask = 0;
    std::memcpy(&pair, to + i, sizeof pair);
    std::memcpy(&mask, from + i, sizeof mask);
    pair &= mask;
    std::memcpy(to + i, &pair, sizeof pair);
  }
  for (; i < count; ++i) to[i] &= from[i];
}

// A raster of the page format with undefined contents, or a null one for a
// size without pixels. Throws OutOfMemoryError ("メモリが足りません") when it cannot be
// had: memory ran out, or Qt refuses the size as too large. Every raster a
// page is made of comes from here, so no caller writes into a null image.
QImage AllocatePageRaster(int width, int height);

// A raster of one pixel with the resolution of every page, so that texts
// are measured and stamped on it exactly as on a page.
QImage PageProbe();

}  // namespace kestrune
