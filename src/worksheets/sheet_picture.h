#pragma once

#include <QImage>

namespace kestrune {

// A page as a sheet embeds it, losslessly: a page of pure black and white as
// a 1-bit image with black as colour 0, which the PDF holds as 1-bit grey, a
// 24th of the data to compress and store; any other page (grey edges of an
// anti-aliased font, say) in the page format, whose every pixel the PDF keeps.
// A 1-bit page is given back as it is. May run on any thread. Throws
// OutOfMemoryError when the copy cannot be had.
QImage SheetPicture(const QImage& page);

}  // namespace kestrune
