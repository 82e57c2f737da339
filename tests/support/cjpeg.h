#pragma once

#include <QByteArray>
#include <QImage>

namespace kestrune::test {

// libjpeg-turbo's own command-line encoder on `page`'s pixels, written as
// PPM: cjpeg -dct float -quality `quality` -baseline. Empty when cjpeg is
// missing or fails.
QByteArray CjpegBytes(const QImage& page, int quality);

}  // namespace kestrune::test
