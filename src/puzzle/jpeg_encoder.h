#pragma once

#include <cstddef>
#include <cstdint>

#include "jpeg_buffer.h"
#include "page_source.h"

namespace kestrune {

// Baseline JFIF, YCbCr, libjpeg's default sampling and Huffman tables, float
// DCT, quality 85: the settings every saved page is made with.
inline constexpr int kJpegQuality = 85;

// How EncodeJpeg made a page; the bytes are the same either way.
enum class JpegEncoding {
  kDirect,      // libjpeg encoded every line of the page
  kBlockCache,  // libjpeg encoded the page's distinct blocks once each
};

// Encodes `page` with those settings into `out`, replacing what it held.
// Where the page has few distinct blocks (at most `mostBlocks`) it takes the
// block cache, else the direct way. Throws Error("JPEG エラー #n") with
// libjpeg's message code when libjpeg fails (warnings are discarded) and
// Error(messages::kOutOfMemory) when memory of its own cannot be had.
JpegEncoding EncodeJpeg(const PageSource& page, JpegBuffer& out, std::size_t mostBlocks);
// The same with the limit that pays on this machine's kind of page.
JpegEncoding EncodeJpeg(const PageSource& page, JpegBuffer& out);

// The most distinct blocks a page of this size may have for the block cache
// to be faster than the direct way.
std::size_t BlockCacheLimit(int width, int height);

// Encodes rows of packed 8-bit R, G, B with the same settings, for comparing:
// libjpeg's plain way with nothing of ours around it.
void EncodeRgb888(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine,
                  JpegBuffer& out);

}  // namespace kestrune
