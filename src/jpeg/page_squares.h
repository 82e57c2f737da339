#pragma once

#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "compressor.h"
#include "puzzle/page_source.h"

namespace kestrune::jpeg {

inline constexpr int kSquarePixels = kSquareSide * kSquareSide;

// How much of a square lies on the page: all of it but in the last column or
// row of squares of a page whose sides are not whole squares. libjpeg fills
// the rest by repeating the last column and line, and makes the blocks wholly
// outside the page of their neighbour's DC alone, so a square cut short is
// encoded unlike a whole one with the same pixels: its kind is part of it.
struct SquareKind {
  int width = kSquareSide;
  int height = kSquareSide;

  bool operator==(const SquareKind&) const = default;
  bool Whole() const { return width == kSquareSide && height == kSquareSide; }
};

// A page cut into squares, libjpeg's unit: a puzzle page has few different
// ones, since its grid repeats and only the odd cell and the margins differ.
struct PageSquares {
  int columns = 0;
  int rows = 0;
  // The kind of the squares of the last column and of the last row.
  int lastWidth = kSquareSide;
  int lastHeight = kSquareSide;
  // For each square in reading order, the number of the first one like it.
  std::vector<std::uint32_t> ids;
  // The distinct squares in order of their numbers, each kSquareSide lines of
  // kSquareSide pixels (a square cut short filled out as libjpeg fills it): a
  // picture one square wide with one square below the other.
  std::vector<QRgb> pixels;
  // Each distinct square's kind, and a hash of its kind and pixels; equal
  // squares have equal ones.
  std::vector<SquareKind> kinds;
  std::vector<std::uint64_t> hashes;

  std::size_t Count() const { return pixels.size() / kSquarePixels; }
  const QRgb* PixelsOf(std::size_t square) const { return pixels.data() + square * kSquarePixels; }
};

// The squares of `page`; nothing once more than `mostDistinct` of them differ.
std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct);

}  // namespace kestrune::jpeg
