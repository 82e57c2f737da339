#include "puzzle_plan.h"

namespace kestrune {

namespace {

// The plan of a page of `layout`: one draw from `random` over its cells, also
// when it has none.
PuzzlePlan PlanOddCell(const GridLayout& layout, RandomSource& random) {
  return {layout, random.Draw(static_cast<std::uint32_t>(layout.CellCount()))};
}

}  // namespace

PuzzlePlan PlanPuzzle(TextSize base, TextSize odd, std::int32_t pageWidth, std::int32_t pageHeight,
                      RandomSource& random) {
  return PlanOddCell(ComputeGridLayout(base, odd, pageWidth, pageHeight), random);
}

}  // namespace kestrune
