#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "jpeg_buffer.h"
#include "page_source.h"

namespace kestrune {

// Baseline JFIF, YCbCr, libjpeg's default sampling and Huffman tables, float
// DCT, quality 85: the settings every saved page is made with.
inline constexpr int kJpegQuality = 85;

// How JpegEncoder::Encode made a page; the bytes are the same either way.
enum class JpegEncoding {
  kDirect,      // libjpeg encoded every line of the page
  kBlockCache,  // libjpeg encoded the page's distinct blocks once each
};

namespace jpeg {
class SquareMemo;
}

// Encodes pages with those settings, one after another: it keeps its output
// buffer, and the coefficients of the blocks it has met, for the next page.
class JpegEncoder {
 public:
  JpegEncoder();
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // Encodes `page`, replacing the bytes of the one before. Where the page has
  // few distinct blocks (at most `mostBlocks`) it takes the block cache, else
  // the direct way. Throws Error("JPEG エラー #n") with libjpeg's message
  // code when libjpeg fails (warnings are discarded) and
  // Error(messages::kOutOfMemory) when memory of its own cannot be had.
  JpegEncoding Encode(const PageSource& page, std::size_t mostBlocks);
  // The same with the limit that pays for a page of this size.
  JpegEncoding Encode(const PageSource& page);

  // The last page's bytes; nothing after a failure.
  const std::uint8_t* Data() const { return out_.Data(); }
  std::size_t Size() const { return out_.Size(); }

 private:
  JpegBuffer out_;
  std::unique_ptr<jpeg::SquareMemo> memo_;
};

// The most distinct blocks a page of this size may have for the block cache
// to be faster than the direct way.
std::size_t BlockCacheLimit(int width, int height);

// Encodes rows of packed 8-bit R, G, B with the same settings into `out`, for
// comparing: libjpeg's plain way, with nothing of ours around it but the buffer.
void EncodeRgb888(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine,
                  JpegBuffer& out);

}  // namespace kestrune
