#pragma once

#include <QImage>
#include <QRgb>
#include <functional>

namespace kestrune {

// A page as a sheet embeds it, losslessly: a page of pure black and white as
// a 1-bit image with black as colour 0, which the PDF holds as 1-bit grey, a
// 24th of the data to compress and store; any other page (grey edges of an
// anti-aliased font, say) in the page format, whose every pixel the PDF keeps.
// A 1-bit page is given back as it is. May run on any thread. Throws
// OutOfMemoryError when the copy cannot be had.
QImage SheetPicture(const QImage& page);

// Line `y` of a page in the page format: built in `scratch` (room for a
// line) or held by the page, and then the same pixels wherever it gives the
// same pointer.
using PageLine = std::function<const QRgb*(int y, QRgb* scratch)>;

// The same for a page given line by line (a page's row strips, say): a line
// given again by the same pointer is not read again.
QImage SheetPicture(int width, int height, const PageLine& line);

}  // namespace kestrune
