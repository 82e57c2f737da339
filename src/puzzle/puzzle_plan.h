#pragma once

#include <QString>
#include <cstdint>

#include "grid_layout.h"
#include "random_source.h"

namespace kestrune {

// The two texts of a puzzle: the one in every cell and the one in the odd cell.
struct PuzzleTexts {
  QString baseText;
  QString oddText;
};

// What one page lays out and where its odd cell goes, decided before anything
// is drawn.
struct PuzzlePlan {
  GridLayout layout;
  std::uint32_t oddIndex = 0;

  bool IsOdd(std::int32_t row, std::int32_t column) const {
    return static_cast<std::uint32_t>(row * layout.columnCount + column) == oddIndex;
  }
};

// The plan of a page of `layout`: one draw from `random` over its cells, also
// when it has none.
PuzzlePlan PlanOddCell(const GridLayout& layout, RandomSource& random);

// Lays out the grid from the measured texts and takes exactly one draw from
// `random` for the odd cell, also when the grid has no cells. Throws
// Error("ゼロによる除算") before the draw, leaving `random` untouched, when a
// cell would be zero wide or tall.
PuzzlePlan PlanPuzzle(TextSize base, TextSize odd, std::int32_t pageWidth,
                      std::int32_t pageHeight, RandomSource& random);

}  // namespace kestrune
