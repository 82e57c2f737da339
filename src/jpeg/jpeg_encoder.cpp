#include "jpeg_encoder.h"

#include <algorithm>

#include "compressor.h"
#include "page_encoding.h"
#include "square_memo.h"

namespace kestrune {

JpegEncoder::JpegEncoder(int quality) : quality_(quality) {}
JpegEncoder::~JpegEncoder() = default;

void JpegEncoder::Encode(const PageSource& page, std::size_t mostSquares) {
  jpeg::EncodePage(page, mostSquares, memo_, out_, quality_);
}

void JpegEncoder::Encode(const PageSource& page) { Encode(page, SquareMemoLimit(page.Width(), page.Height())); }

std::size_t SquareMemoLimit(int width, int height) {
  constexpr int kSide = jpeg::kSquareSide;
  // Encoding a distinct square of noise and reading its coefficients back
  // costs about what 32 squares do by lines; squares of text cost less (a 512
  // page of 37 distinct ones still gained). Pages of texts have a few dozen
  // distinct squares; this lets a page of noise go by lines.
  return static_cast<std::size_t>(std::max(width, 0) / kSide) * static_cast<std::size_t>(std::max(height, 0) / kSide) /
         16;
}

}  // namespace kestrune
