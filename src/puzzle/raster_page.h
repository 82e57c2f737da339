#pragma once

#include <QImage>
#include <QRgb>

#include "page_source.h"

namespace kestrune {

// A page that is a whole raster, in the page format or converted to it.
class RasterPage final : public PageSource {
 public:
  // Throws Error(messages::kOutOfMemory) when a conversion cannot be had.
  explicit RasterPage(QImage page);

  int Width() const override { return page_.width(); }
  int Height() const override { return page_.height(); }
  const QRgb* Line(int y, QRgb* scratch) const override;

 private:
  QImage page_;
};

}  // namespace kestrune
