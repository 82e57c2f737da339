#pragma once

#include <cstddef>
#include <cstdint>

#include "jpeg/jpeg_buffer.h"

namespace kestrune {

// The floor the encoder is measured against: rows of packed 8-bit R, G, B
// encoded with the page settings into `out`, libjpeg's plain way with nothing
// of ours around it but the buffer.
void EncodeRgb888(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine, JpegBuffer& out);

}  // namespace kestrune
