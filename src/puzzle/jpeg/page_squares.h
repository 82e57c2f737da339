#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "compressor.h"
#include "page_source.h"

namespace kestrune::jpeg {

inline constexpr int kSquarePixels = kSquareSide * kSquareSide;

// A page cut into squares, libjpeg's unit: a puzzle page has few different
// ones, since its grid repeats and only the odd cell and the margins differ.
struct PageSquares {
  int columns = 0;
  int rows = 0;
  // For each square in reading order, the number of the first one like it.
  std::vector<std::uint32_t> ids;
  // The distinct squares in order of their numbers, each kSquareSide lines of
  // kSquareSide pixels: a picture one square wide with one square below the other.
  std::vector<QRgb> pixels;
  // A hash of each distinct square's pixels; equal squares have equal ones.
  std::vector<std::uint64_t> hashes;

  std::size_t Count() const { return pixels.size() / kSquarePixels; }
  const QRgb* PixelsOf(std::size_t square) const { return pixels.data() + square * kSquarePixels; }
};

// The squares of `page`, whose sides must be multiples of kSquareSide; nothing
// once more than `mostDistinct` of them differ.
std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct);

}  // namespace kestrune::jpeg
