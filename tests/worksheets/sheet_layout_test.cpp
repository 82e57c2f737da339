/*
 * Lays out puzzle sheets, answer slots and answer circles and tests their geometry through
 * relations between rectangles rather than fixed coordinates. Paper sizes pass through SheetOf
 * into the layout functions, and the resulting parts through InsidePrintable. Sheet coordinates
 * are points, so bounds meant in millimetres are multiplied by kMillimetre.
 */
#include "worksheets/sheet_layout.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <cmath>

#include "worksheets/paper.h"

namespace kestrune {
namespace {

using namespace sheet_layout;

constexpr double kMillimetre = kPointsPerMillimetre;

QSizeF SheetOf(const Paper& paper) { return QSizeF(QPageSize(paper.size).sizePoints()); }

// Clear of the edge a printer cannot print on.
bool InsidePrintable(const QRectF& rect, QSizeF sheet) {
  // QRectF::contains accepts a shared edge but not a rectangle of zero width or height, so a part
  // that was never laid out fails here too.
  return QRectF(QPointF(), sheet)
      .adjusted(5 * kMillimetre, 5 * kMillimetre, -5 * kMillimetre, -5 * kMillimetre)
      .contains(rect);
}

// For the glyph bound at the end, 16 of 1024 pixels must span 3 mm, so the picture has to be at
// least 3 * 1024 / 16 = 192 mm wide on each paper.
TEST(SheetLayout, APuzzleSheetHasHeadingNameLineAndTheLargestCentredSquareBelow) {
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    const QSizeF sheet = SheetOf(paper);
    const PuzzleSheet layout = LayOutPuzzleSheet(sheet, QSize(1024, 1024));
    EXPECT_TRUE(InsidePrintable(layout.heading, sheet));
    EXPECT_TRUE(InsidePrintable(layout.nameLine, sheet));
    EXPECT_TRUE(InsidePrintable(layout.picture, sheet));
    EXPECT_LE(layout.heading.bottom(), layout.nameLine.top());
    EXPECT_LT(layout.nameLine.bottom(), layout.picture.top());
    EXPECT_DOUBLE_EQ(layout.picture.width(), layout.picture.height());
    EXPECT_NEAR(layout.picture.center().x(), sheet.width() / 2, 1e-9);
    // As wide as the heading: nothing is left beside the picture.
    EXPECT_DOUBLE_EQ(layout.picture.width(), layout.heading.width());
    // The largest page's 16-pixel glyphs print at least 3 mm high.
    EXPECT_GE(layout.picture.width() / 1024 * 16, 3 * kMillimetre);
  }
}

TEST(SheetLayout, AnswerSlotsFillTheSheetInReadingOrderWithoutOverlapping) {
  for (const Paper& paper : kPapers) {
    SCOPED_TRACE(paper.name);
    const QSizeF sheet = SheetOf(paper);
    const QRectF heading = Heading(sheet);
    std::vector<AnswerSlot> placed;
    for (int slot = 0; slot < kAnswersPerSheet; ++slot)
      placed.push_back(LayOutAnswerSlot(sheet, slot, QSize(512, 512)));
    for (int i = 0; i < kAnswersPerSheet; ++i) {
      const AnswerSlot& slot = placed[static_cast<std::size_t>(i)];
      SCOPED_TRACE(i);
      EXPECT_TRUE(InsidePrintable(slot.picture, sheet));
      EXPECT_TRUE(InsidePrintable(slot.label, sheet));
      EXPECT_GT(slot.picture.top(), heading.bottom());
      EXPECT_DOUBLE_EQ(slot.picture.width(), slot.picture.height());
      EXPECT_GT(slot.picture.width(), 40 * kMillimetre);
      EXPECT_GT(slot.label.left(), slot.picture.right());  // beside it
      EXPECT_GT(slot.label.width(), 20 * kMillimetre);
      for (int j = 0; j < i; ++j) {
        const AnswerSlot& earlier = placed[static_cast<std::size_t>(j)];
        // Picture and label are joined first, so the gap between them counts as taken. Comparing
        // with earlier slots covers each pair once, and touching edges do not intersect.
        EXPECT_FALSE(slot.picture.united(slot.label).intersects(earlier.picture.united(earlier.label))) << j;
      }
      // A slot past the first column is level with the one before it and starts right of that
      // one's label; a first-column slot starts below the slot one row up, kAnswerColumns earlier.
      if (i % kAnswerColumns > 0) {
        EXPECT_DOUBLE_EQ(slot.picture.top(), placed[static_cast<std::size_t>(i - 1)].picture.top());
        EXPECT_GT(slot.picture.left(), placed[static_cast<std::size_t>(i - 1)].label.right());
      } else if (i > 0) {
        EXPECT_GT(slot.picture.top(), placed[static_cast<std::size_t>(i - kAnswerColumns)].picture.bottom());
      }
    }
  }
}

// The answer sheets are a division rounded up: 100 puzzles at eight to a sheet need 12.5, so 13,
// and nine puzzles take 9 + 2 = 11 sheets.
TEST(SheetLayout, OneSheetPerPuzzleThenAsFewAnswerSheetsAsHoldThem) {
  const struct {
    int puzzles;
    bool answers;
    int sheets;
  } cases[] = {
      {1, true, 2},
      {kAnswersPerSheet, true, kAnswersPerSheet + 1},
      {kAnswersPerSheet + 1, true, kAnswersPerSheet + 3},
      {100, true, 100 + 13},
      {1, false, 1},
      {100, false, 100},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(SheetCount(row.puzzles, row.answers), row.sheets) << row.puzzles << (row.answers ? " with" : " without");
  }
}

// Cell indexes run along the rows from 0: with 25 columns and 21 rows, 524 is row 20, column 24,
// and 3 * 25 + 7 = 82 is row 3, column 7.
TEST(SheetLayout, TheCircleIsCentredOnTheOddCellAndEnclosesIt) {
  const GridLayout grid512{20, 24, 25, 21};   // 16 × 16 texts on a 512 page
  const GridLayout grid1024{20, 24, 50, 42};  // the same on a 1024 page
  const GridLayout wide{404, 24, 1, 21};      // one long custom text a row
  const struct {
    const char* name;
    std::int32_t side;
    PuzzlePlan plan;
    QRectF picture;
  } cases[] = {
      {"first cell", 512, {grid512, 0}, {100, 200, 512, 512}},
      {"last cell", 512, {grid512, 524}, {100, 200, 512, 512}},
      {"row 3, column 7, drawn small", 512, {grid512, 3 * 25 + 7}, {30, 40, 160, 160}},
      {"large page, drawn small", 1024, {grid1024, 41 * 50 + 2}, {30, 40, 160, 160}},
      {"a wide cell", 512, {wide, 5}, {0, 0, 512, 512}},
  };
  // A 20 by 24 pixel cell at full size has a half diagonal of about 15.6, well over this. Drawn at
  // 160 / 512 the half diagonal shrinks to about 4.9, so there the minimum decides.
  const double minimumRadius = 7;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::optional<QRectF> circle = OddCellCircle(row.picture, row.side, row.plan, minimumRadius);
    ASSERT_TRUE(circle);
    const double scale = row.picture.width() / row.side;
    const CellPosition odd = *row.plan.OddCell();
    const CellOrigin origin = row.plan.layout.Origin(odd.row, odd.column);
    const QRectF cell(row.picture.left() + origin.x * scale, row.picture.top() + origin.y * scale,
                      row.plan.layout.cellWidth * scale, row.plan.layout.rowHeight * scale);
    EXPECT_NEAR(circle->center().x(), cell.center().x(), 1e-9);
    EXPECT_NEAR(circle->center().y(), cell.center().y(), 1e-9);
    EXPECT_DOUBLE_EQ(circle->width(), circle->height());
    const double radius = circle->width() / 2;
    EXPECT_GE(radius, minimumRadius);
    EXPECT_GT(radius, std::hypot(cell.width(), cell.height()) / 2);  // the corners are inside
  }
}

TEST(SheetLayout, APageWithoutCellsHasNoCircle) {
  // A 604-pixel cell does not fit a 512-pixel page, so there are no columns and index 0 names no
  // cell.
  const PuzzlePlan noColumns{{604, 24, 0, 21}, 0};
  EXPECT_FALSE(OddCellCircle({0, 0, 100, 100}, 512, noColumns, 7));
}

}  // namespace
}  // namespace kestrune
