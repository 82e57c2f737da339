#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrune {

// Baseline JFIF, YCbCr, libjpeg's default sampling and Huffman tables, float
// DCT, quality 85: the settings every saved page is made with.
inline constexpr int kJpegQuality = 85;

// Encodes rows of packed 8-bit R, G, B. Throws Error("JPEG エラー #n") with
// libjpeg's message code when libjpeg fails; warnings are discarded.
std::vector<std::uint8_t> EncodeRgb888(const std::uint8_t* pixels, int width, int height,
                                       std::size_t bytesPerLine);

// Encodes a page with the same settings, packing its pixels into R, G, B a band
// of rows at a time, so no second whole raster is held.
std::vector<std::uint8_t> EncodeJpeg(const QImage& page);

}  // namespace kestrune
