#pragma once

#include <QRgb>

namespace kestrune {

// A page as the encoder reads it: line by line, in the page format, so that a
// page made of repeated pieces need not be laid out whole in memory first.
class PageSource {
 public:
  virtual ~PageSource() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // The Width() pixels of line `y`, either built in `scratch` (room for
  // Width() pixels) or held by the source, unchanged while it lives; so two
  // lines for which it returns the same pointer outside their scratch have the
  // same pixels. Never throws: it is called from inside libjpeg.
  virtual const QRgb* Line(int y, QRgb* scratch) const = 0;
};

}  // namespace kestrune
