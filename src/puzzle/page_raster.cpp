/*
 * Makes blank rasters for pages, testing the size first because Qt answers no pixels and no memory
 * with the same null image.
 */
#include "page_raster.h"

#include "errors/error.h"

namespace kestrune {

QImage AllocatePageRaster(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  QImage raster(width, height, kPageFormat);
  if (raster.isNull()) throw OutOfMemoryError();
  return raster;
}

QImage PageProbe() { return AllocatePageRaster(1, 1); }

}  // namespace kestrune
