#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "jpeg_buffer.h"
#include "jpeg_quality.h"
#include "puzzle/page_source.h"

namespace kestrune {

namespace jpeg {
class SquareMemo;
}

// Encodes pages with the page settings (see compressor.h), one after another:
// it keeps its output buffer, and the coefficients of the squares it has met,
// for the next page.
class JpegEncoder {
 public:
  // `quality` on libjpeg's scale, kLowestJpegQuality .. kHighestJpegQuality.
  explicit JpegEncoder(int quality = kJpegQuality);
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // Encodes `page`, replacing the bytes of the one before. Where the page has
  // few distinct squares (at most `mostSquares`) it takes the square memo,
  // else, or when memory for that is refused, it hands libjpeg the page's lines. Throws Error("JPEG エラー #n")
  // with libjpeg's message code when libjpeg fails (warnings are discarded)
  // and Error(messages::kOutOfMemory) when memory of its own cannot be had.
  void Encode(const PageSource& page, std::size_t mostSquares);
  // The same with the limit that pays for a page of this size.
  void Encode(const PageSource& page);

  // The last page's bytes; nothing after a failure.
  const std::uint8_t* Data() const { return out_.Data(); }
  std::size_t Size() const { return out_.Size(); }

 private:
  int quality_;
  JpegBuffer out_;
  std::unique_ptr<jpeg::SquareMemo> memo_;
};

// The most distinct squares a page of this size may have for the square memo
// to be faster than handing libjpeg the lines.
std::size_t SquareMemoLimit(int width, int height);

}  // namespace kestrune
