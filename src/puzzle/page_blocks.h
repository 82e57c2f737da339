#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "page_source.h"

namespace kestrune {

// A page cut into squares of kBlockSide pixels, the area of one colour-
// subsampled JPEG block: a puzzle page has few different ones, since its grid
// repeats and only the odd cell and the margins differ.
struct PageBlocks {
  static constexpr int kBlockSide = 16;
  static constexpr int kBlockPixels = kBlockSide * kBlockSide;

  int columns = 0;
  int rows = 0;
  // For each square in reading order, the number of the first one like it.
  std::vector<std::uint32_t> ids;
  // The distinct squares in order of their numbers, each kBlockSide lines of
  // kBlockSide pixels: a picture kBlockSide wide with one square below the other.
  std::vector<QRgb> pixels;
  // A hash of each distinct square's pixels; equal squares have equal ones.
  std::vector<std::uint64_t> hashes;

  std::size_t Count() const { return pixels.size() / kBlockPixels; }
};

// The squares of `page`, whose sides must be multiples of kBlockSide; nothing
// once more than `mostDistinct` of them differ.
std::optional<PageBlocks> FindPageBlocks(const PageSource& page, std::size_t mostDistinct);

}  // namespace kestrune
