#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "grid_layout.h"
#include "random_source.h"

namespace kestrune {

// The two texts of a puzzle: the one in every cell and the one in the odd cell.
struct PuzzleTexts {
  QString baseText;
  QString oddText;
};

struct CellPosition {
  std::int32_t row = 0;
  std::int32_t column = 0;
  bool operator==(const CellPosition&) const = default;
};

// What one page lays out and where its odd cell goes, decided before anything
// is drawn.
struct PuzzlePlan {
  GridLayout layout;
  std::uint32_t oddIndex = 0;

  bool IsOdd(std::int32_t row, std::int32_t column) const {
    return static_cast<std::uint32_t>(row * layout.columnCount + column) == oddIndex;
  }

  // The odd cell's row and column; none on a page without cells.
  std::optional<CellPosition> OddCell() const {
    if (layout.CellCount() == 0) return std::nullopt;
    const auto index = static_cast<std::int32_t>(oddIndex);
    return CellPosition{index / layout.columnCount, index % layout.columnCount};
  }
};

// Lays out the grid from the measured texts and takes exactly one draw from
// `random` for the odd cell, also when the grid has no cells. Throws
// Error("ゼロによる除算") before the draw, leaving `random` untouched, when a
// cell would be zero wide or tall.
PuzzlePlan PlanPuzzle(TextSize base, TextSize odd, std::int32_t pageWidth, std::int32_t pageHeight,
                      RandomSource& random);

}  // namespace kestrune
