/*
 * Turns the sizes of two measured texts into a page grid, from cell size to whole columns and
 * rows.
 */
#include "grid_layout.h"

#include <algorithm>

#include "errors/error.h"
#include "errors/messages.h"

namespace kestrune {

GridLayout CellsOf(TextSize base, TextSize odd) {
  const std::int32_t textWidth = std::max(base.width, odd.width);
  const std::int32_t textHeight = std::max(base.height, odd.height);
  GridLayout layout;
  layout.cellWidth = textWidth + 4;
  // Half the height is added as line spacing, rounded down: 15 gives 22.
  layout.rowHeight = textHeight + textHeight / 2;
  return layout;
}

GridLayout ComputeGridLayout(TextSize base, TextSize odd, std::int32_t pageWidth, std::int32_t pageHeight) {
  GridLayout layout = CellsOf(base, odd);
  if (layout.cellWidth == 0 || layout.rowHeight == 0) throw Error(messages::kDivisionByZero);
  // Partial cells are dropped: 512 wide with 20-pixel cells gives 504 / 20 = 25.
  layout.columnCount = (pageWidth - 2 * GridLayout::kMargin) / layout.cellWidth;
  layout.rowCount = (pageHeight - 2 * GridLayout::kMargin) / layout.rowHeight;
  return layout;
}

}  // namespace kestrune
