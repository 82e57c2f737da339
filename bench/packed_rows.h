#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/page_raster.h"
#include "puzzle/page_source.h"

namespace kestrune {

// A black-and-white page's rows packed as a 1-bit PNG holds them (white 1,
// the first pixel in the high bit): what libpng's floor is handed.
inline std::vector<std::uint8_t> PackedRows(const PageSource& page, std::size_t bytesPerRow) {
  std::vector<std::uint8_t> rows(bytesPerRow * static_cast<std::size_t>(page.Height()));
  std::vector<QRgb> scratch(static_cast<std::size_t>(page.Width()));
  for (int y = 0; y < page.Height(); ++y) {
    const QRgb* line = page.Line(y, scratch.data());
    for (int x = 0; x < page.Width(); ++x) {
      if (line[x] == kWhite)
        rows[static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x / 8)] |= 0x80u >> (x % 8);
    }
  }
  return rows;
}

}  // namespace kestrune
