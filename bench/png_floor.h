#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrune {

// The floor PNG pages are measured against: rows already packed as the file
// holds them (`bitDepth` 1 or 8 grey, or 8-bit RGB when `colour`) encoded by
// libpng with its own settings into `out`, nothing of ours around it.
void EncodePngRows(const std::uint8_t* rows, int width, int height, std::size_t bytesPerRow, int bitDepth, bool colour,
                   std::vector<std::uint8_t>& out);

}  // namespace kestrune
