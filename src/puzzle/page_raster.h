#pragma once

#include <QImage>
#include <QRgb>

namespace kestrune {

// Pixel format of every page: 32-bit 0xffRRGGBB, the format screens draw fastest.
inline constexpr QImage::Format kPageFormat = QImage::Format_RGB32;
inline constexpr QRgb kWhite = 0xffffffff;
inline constexpr QRgb kBlack = 0xff000000;

// A raster of the page format with undefined contents, or a null one for a
// size without pixels. Throws OutOfMemoryError ("メモリが足りません") when it cannot be
// had: memory ran out, or Qt refuses the size as too large. Every raster a
// page is made of comes from here, so no caller writes into a null image.
QImage AllocatePageRaster(int width, int height);

// A raster of one pixel with the resolution of every page, so that texts
// are measured and stamped on it exactly as on a page.
QImage PageProbe();

}  // namespace kestrune
