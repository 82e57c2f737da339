#pragma once

#include <QRgb>
#include <QtGlobal>

namespace kestrune {

// One line of a page in the page format as 1-bit, white as 1, pixel 0 in the
// high bit of the first byte: (width + 7) / 8 bytes into `bits`. False as
// soon as a pixel is neither black nor white. With SSE2 four pixels at a
// time, else PackLinePortable.
bool PackLine(const QRgb* line, int width, uchar* bits);

// The same a pixel at a time, on any processor.
bool PackLinePortable(const QRgb* line, int width, uchar* bits);

}  // namespace kestrune
