/*
 * Feeds a ready RGB buffer to the compressor without copying its rows.
 */
#include "jpeg_floor.h"

#include "jpeg/compressor.h"

namespace kestrune {

void EncodeRgb888(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine, JpegBuffer& out) {
  jpeg::Compressor compressor(out);
  jpeg::EncodeLines(compressor, width, height, jpeg::Input::kPackedRgb, [&](int first, int count, JSAMPROW* rows) {
    for (int row = 0; row < count; ++row) {
      // Stepping by bytesPerLine skips row padding; the cast only fits libjpeg's non-const row
      // type.
      rows[row] = const_cast<JSAMPROW>(pixels + static_cast<std::size_t>(first + row) * bytesPerLine);
    }
  });
}

}  // namespace kestrune
