#include "puzzle_plan.h"

namespace kestrune {

PuzzlePlan PlanPuzzle(TextSize base, TextSize odd, std::int32_t pageWidth,
                      std::int32_t pageHeight, RandomSource& random) {
  const GridLayout layout = ComputeGridLayout(base, odd, pageWidth, pageHeight);
  return {layout, random.Draw(static_cast<std::uint32_t>(layout.CellCount()))};
}

}  // namespace kestrune
