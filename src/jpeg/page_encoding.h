#pragma once

#include <cstddef>
#include <memory>

#include "compressor.h"
#include "jpeg_buffer.h"
#include "puzzle/page_source.h"

namespace kestrune::jpeg {

class SquareMemo;

// The two ways a page is encoded; the bytes are the same either way.
enum class Way {
  kLines,       // libjpeg encoded every line of the page
  kSquareMemo,  // libjpeg encoded the page's distinct squares once each
};

// What JpegEncoder::Encode does with its buffer and memo (made on first use,
// for `quality`, and made anew for another), telling which way it took.
Way EncodePage(const PageSource& page, std::size_t mostSquares, std::unique_ptr<SquareMemo>& memo, JpegBuffer& out,
               int quality = kJpegQuality);

}  // namespace kestrune::jpeg
