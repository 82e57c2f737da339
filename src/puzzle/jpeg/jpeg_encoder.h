#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "jpeg_buffer.h"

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

namespace jpeg {
class SquareMemo;
}

// Encodes pages with the page settings (see compressor.h), one after another:
// it keeps its output buffer, and the coefficients of the squares it has met,
// for the next page.
class JpegEncoder {
 public:
  JpegEncoder();
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // Encodes `page`, replacing the bytes of the one before. Where the page has
  // few distinct squares (at most `mostSquares`) it takes the square memo,
  // else it hands libjpeg the page's lines. Throws Error("JPEG エラー #n")
  // with libjpeg's message code when libjpeg fails (warnings are discarded)
  // and Error(messages::kOutOfMemory) when memory of its own cannot be had.
  void Encode(const PageSource& page, std::size_t mostSquares);
  // The same with the limit that pays for a page of this size.
  void Encode(const PageSource& page);

  // The last page's bytes; nothing after a failure.
  const std::uint8_t* Data() const { return out_.Data(); }
  std::size_t Size() const { return out_.Size(); }

 private:
  JpegBuffer out_;
  std::unique_ptr<jpeg::SquareMemo> memo_;
};

// The most distinct squares a page of this size may have for the square memo
// to be faster than handing libjpeg the lines.
std::size_t SquareMemoLimit(int width, int height);

}  // namespace kestrune
