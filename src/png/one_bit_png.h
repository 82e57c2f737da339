#pragma once

#include <cstdint>
#include <vector>

#include "page_rows.h"
#include "puzzle/page_source.h"
#include "row_deflate.h"

namespace kestrune {

// Writes pages of pure black and white as 1-bit grey PNG files of our own
// making, from their distinct rows (PageRows, RowDeflate): libpng's kind of
// file, with no chunks but the image's. Kept from page to page for its buffers.
class OneBitPng {
 public:
  // Appends the file of `page` to `out`; false, `out` as it was, when the
  // page has no pixels or a pixel neither black nor white. Throws std::bad_alloc.
  bool Write(const PageSource& page, std::vector<std::uint8_t>& out);
  // The same page's image data alone, the zlib stream of its rows each led
  // by its filter byte (as a PDF image with PNG predictors holds them too),
  // in place of `stream`; false as Write.
  bool Compress(const PageSource& page, std::vector<std::uint8_t>& stream);

 private:
  PageRows rows_;
  RowDeflate deflate_;
  std::vector<std::uint8_t> stream_;
};

}  // namespace kestrune
