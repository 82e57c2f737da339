/*
 * Serves the lines of a finished raster to the encoder. Any conversion happens once, on
 * construction, so that Line only hands out a pointer into the image and has nothing left that
 * could throw.
 */
#include "raster_page.h"

#include "errors/error.h"
#include "page_raster.h"

namespace kestrune {

namespace {

QImage InPageFormat(QImage page) {
  if (page.isNull() || page.format() == kPageFormat) return page;
  QImage converted = page.convertToFormat(kPageFormat);
  if (converted.isNull()) throw OutOfMemoryError();
  return converted;
}

}  // namespace

RasterPage::RasterPage(QImage page) : page_(InPageFormat(std::move(page))) {}

const QRgb* RasterPage::Line(int y, QRgb*) const { return reinterpret_cast<const QRgb*>(page_.constScanLine(y)); }

}  // namespace kestrune
