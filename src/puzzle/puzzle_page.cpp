/*
 * Reallocates the template only when its size changes; the returned page is a separate raster,
 * filled because a fresh one has undefined contents.
 */
#include "puzzle_page.h"

#include "page_raster.h"

namespace kestrune {

QImage ResetPage(QImage& pageBitmap, std::int32_t width, std::int32_t height) {
  if (pageBitmap.width() != width || pageBitmap.height() != height) {
    pageBitmap = AllocatePageRaster(width, height);
  }
  QImage page = AllocatePageRaster(pageBitmap.width(), pageBitmap.height());
  page.fill(kWhite);
  return page;
}

}  // namespace kestrune
