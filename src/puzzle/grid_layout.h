#pragma once

#include <cstdint>

namespace kestrune {

// Advance width and cell height of one text, in pixels.
struct TextSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

struct CellOrigin {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const CellOrigin&) const = default;
};

// The grid of one page: every cell is cellWidth × rowHeight, starting 4 pixels
// in from the top-left corner.
struct GridLayout {
  static constexpr std::int32_t kMargin = 4;

  std::int32_t cellWidth = 0;
  std::int32_t rowHeight = 0;
  std::int32_t columnCount = 0;
  std::int32_t rowCount = 0;

  std::int32_t CellCount() const { return columnCount * rowCount; }
  CellOrigin Origin(std::int32_t row, std::int32_t column) const {
    return {column * cellWidth + kMargin, row * rowHeight + kMargin};
  }
  bool operator==(const GridLayout&) const = default;
};

// The cells of the two measured texts with none laid out yet: the larger width
// and the larger height of the two decide the cell, whatever the page.
GridLayout CellsOf(TextSize base, TextSize odd);

// Lays out the grid from the two measured texts, in cells of CellsOf. Throws Error("ゼロによる除算") when a cell
// would be zero wide or zero tall.
GridLayout ComputeGridLayout(TextSize base, TextSize odd, std::int32_t pageWidth, std::int32_t pageHeight);

}  // namespace kestrune
