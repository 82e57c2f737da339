/*
 * Checks the arithmetic that turns two measured texts and a page size into a grid, and the single
 * random draw that picks the odd cell. Layouts are computed from plain numbers, so no font is
 * involved. Plans are compared with a second RandomSource of the same seed, which shows both the
 * index drawn and how far the generator has moved.
 */
#include "puzzle/grid_layout.h"

#include <gtest/gtest.h>

#include "errors/error.h"
#include "puzzle/puzzle_plan.h"

namespace kestrune {
namespace {

struct LayoutCase {
  const char* name;
  TextSize base;
  TextSize odd;
  std::int32_t page;
  GridLayout expected;
};

TEST(GridLayout, ArithmeticFromMeasuredTexts) {
  // Expected values are cell width, row height, columns, rows. For 16 by 16 texts on 512: 16 + 4 =
  // 20, 16 + 16 / 2 = 24, 504 / 20 = 25 and 504 / 24 = 21, where 504 is the page less a margin of
  // 4 on each side.
  const LayoutCase cases[] = {
      {"worked example", {16, 16}, {16, 16}, 512, {20, 24, 25, 21}},
      {"odd height truncates the half", {8, 15}, {8, 15}, 512, {12, 22, 42, 22}},
      {"larger width and larger height of the two", {8, 16}, {16, 10}, 768, {20, 24, 38, 31}},
      {"1024 page", {16, 16}, {8, 16}, 1024, {20, 24, 50, 42}},
      {"text wider than the page gives no columns", {600, 16}, {16, 16}, 512, {604, 24, 0, 21}},
      {"empty texts of a real font still have a cell height", {0, 16}, {0, 16}, 512, {4, 24, 126, 21}},
  };
  for (const LayoutCase& row : cases) {
    EXPECT_EQ(ComputeGridLayout(row.base, row.odd, row.page, row.page), row.expected) << row.name;
  }
}

TEST(GridLayout, CellOriginsOfTheWorkedExample) {
  const GridLayout layout = ComputeGridLayout({16, 16}, {16, 16}, 512, 512);
  EXPECT_EQ(layout.CellCount(), 525);
  EXPECT_EQ(layout.Origin(0, 0), (CellOrigin{4, 4}));
  // The column moves x, 4 + 7 * 20, and the row moves y, 4 + 3 * 24.
  EXPECT_EQ(layout.Origin(3, 7), (CellOrigin{144, 76}));
  EXPECT_EQ(layout.Origin(20, 24), (CellOrigin{484, 484}));
}

TEST(PlanPuzzle, ZeroHeightFailsBeforeTheRandomDraw) {
  RandomSource random(777);
  try {
    PlanPuzzle({0, 0}, {0, 0}, 512, 512, random);
    FAIL() << "no error for a zero text height";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "ゼロによる除算");
  }
  EXPECT_EQ(random.State(), 777u);
}

TEST(PlanPuzzle, TakesExactlyOneDrawAlsoForAnEmptyGrid) {
  const struct {
    const char* name;
    TextSize text;
  } cases[] = {{"full grid", {16, 16}}, {"no columns", {1000, 16}}};
  for (const auto& row : cases) {
    RandomSource random(12345);
    RandomSource reference(12345);
    const PuzzlePlan puzzle = PlanPuzzle(row.text, row.text, 512, 512, random);
    // The reference must draw here, with the same bound, before the states are compared below.
    // Without columns that bound is 0.
    EXPECT_EQ(puzzle.oddIndex, reference.Draw(static_cast<std::uint32_t>(puzzle.layout.CellCount()))) << row.name;
    EXPECT_EQ(random.State(), reference.State()) << row.name;
    EXPECT_TRUE(puzzle.layout.CellCount() == 0 ||
                puzzle.oddIndex < static_cast<std::uint32_t>(puzzle.layout.CellCount()))
        << row.name;
  }
}

TEST(PuzzlePlan, OddCellIsTheRowAndColumnOfTheOddIndex) {
  // Index 524 is 20 * 25 + 24, the last of 525 cells. Without columns an index cannot be divided
  // into rows, and without rows 0 / 25 would name a cell that does not exist, so both expect
  // nullopt.
  const GridLayout example{20, 24, 25, 21};
  const struct {
    const char* name;
    GridLayout layout;
    std::uint32_t oddIndex;
    std::optional<CellPosition> expected;
  } cases[] = {
      {"first cell", example, 0, CellPosition{0, 0}},
      {"end of the first row", example, 24, CellPosition{0, 24}},
      {"start of the second row", example, 25, CellPosition{1, 0}},
      {"last cell", example, 524, CellPosition{20, 24}},
      {"no columns", {604, 24, 0, 21}, 0, std::nullopt},
      {"no rows", {20, 600, 25, 0}, 0, std::nullopt},
  };
  for (const auto& row : cases) {
    const PuzzlePlan plan{row.layout, row.oddIndex};
    EXPECT_EQ(plan.OddCell(), row.expected) << row.name;
    if (row.expected) {
      EXPECT_TRUE(plan.IsOdd(row.expected->row, row.expected->column)) << row.name;
    }
  }
}

}  // namespace
}  // namespace kestrune
