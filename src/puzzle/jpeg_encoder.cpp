#include "jpeg_encoder.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "error.h"
#include "jpeg_encoder_blocks.h"
#include "jpeg_encoder_session.h"
#include "page_blocks.h"

namespace kestrune {

namespace {

using jpeg::Compressor;
using jpeg::Input;
using jpeg::kBandRows;

void EncodeDirect(const PageSource& page, JpegBuffer& out) {
  const int width = page.Width();
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, 0)) * kBandRows);
  Compressor compressor(out);
  jpeg::EncodeLines(compressor, width, page.Height(), Input::kPagePixels, [&](int first, int count, JSAMPROW* rows) {
    for (int row = 0; row < count; ++row) {
      QRgb* lineScratch = scratch.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
      // libjpeg's row type is non-const although it only reads the rows.
      rows[row] = reinterpret_cast<JSAMPROW>(const_cast<QRgb*>(page.Line(first + row, lineScratch)));
    }
  });
}

// The block cache works on whole blocks only, as every page size is made of.
bool CutsIntoBlocks(const PageSource& page) {
  constexpr int kSide = PageBlocks::kBlockSide;
  return page.Width() > 0 && page.Height() > 0 && page.Width() % kSide == 0 && page.Height() % kSide == 0;
}

}  // namespace

JpegEncoder::JpegEncoder() = default;
JpegEncoder::~JpegEncoder() = default;

JpegEncoding JpegEncoder::Encode(const PageSource& page, std::size_t mostBlocks) {
  try {
    const std::optional<PageBlocks> blocks =
        CutsIntoBlocks(page) ? FindPageBlocks(page, mostBlocks) : std::nullopt;
    if (blocks) {
      if (!memo_) memo_ = std::make_unique<jpeg::SquareMemo>();
      jpeg::EncodeFromBlocks(*blocks, *memo_, out_);
      return JpegEncoding::kBlockCache;
    }
    EncodeDirect(page, out_);
    return JpegEncoding::kDirect;
  } catch (const std::bad_alloc&) {
    out_.SetSize(0);
    throw OutOfMemoryError();
  } catch (...) {
    out_.SetSize(0);
    throw;
  }
}

JpegEncoding JpegEncoder::Encode(const PageSource& page) {
  return Encode(page, BlockCacheLimit(page.Width(), page.Height()));
}

std::size_t BlockCacheLimit(int width, int height) {
  constexpr int kSide = PageBlocks::kBlockSide;
  // Encoding a distinct block of noise and reading its coefficients back
  // costs about what 32 blocks do the direct way; blocks of text cost less (a
  // 512 page of 37 distinct ones still gained). Pages of texts have a few
  // dozen distinct blocks; this lets a page of noise go the direct way.
  return static_cast<std::size_t>(std::max(width, 0) / kSide) *
         static_cast<std::size_t>(std::max(height, 0) / kSide) / 16;
}

void EncodeRgb888(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine,
                  JpegBuffer& out) {
  Compressor compressor(out);
  jpeg::EncodeLines(compressor, width, height, Input::kPackedRgb, [&](int first, int count, JSAMPROW* rows) {
    for (int row = 0; row < count; ++row) {
      rows[row] = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(first + row) * bytesPerLine);
    }
  });
}

}  // namespace kestrune
