// An answer page is its page with a red circle round the odd cell, every
// pixel away from the circle's line as it was.
#include "puzzle/answer_mark.h"

#include <gtest/gtest.h>

#include <QLineF>
#include <cmath>

#include "puzzle/page_font.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

TEST(AnswerMark, CirclesTheOddCellInRedAndLeavesTheRest) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const struct {
    int width;
    int height;
    std::uint32_t seed;
  } cases[] = {{512, 512, 1}, {1080, 1920, 2}, {64, 64, 3}, {200, 90, 4}};
  for (const auto& row : cases) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    RandomSource random(row.seed);
    const PuzzlePlan plan = drawing.Plan(row.width, row.height, random);
    const QImage page = drawing.Compose(row.width, row.height, plan);
    const QImage answer = AnswerPage(page, plan);
    ASSERT_EQ(answer.size(), page.size());

    // The circle's centre is the odd cell's, its radius 1.2 half diagonals.
    const CellPosition odd = plan.OddCell().value();
    const CellOrigin origin = plan.layout.Origin(odd.row, odd.column);
    const QPointF centre(origin.x + plan.layout.cellWidth / 2.0, origin.y + plan.layout.rowHeight / 2.0);
    const double radius = 1.2 * std::hypot(plan.layout.cellWidth, plan.layout.rowHeight) / 2;
    const double halfLine = std::max(2.0, plan.layout.rowHeight / 10.0) / 2;
    int red = 0;
    int onTheLine = 0;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) {
        const double away = std::abs(QLineF(centre, QPointF(x + 0.5, y + 0.5)).length() - radius);
        if (away > halfLine + 1.5) {
          ASSERT_EQ(answer.pixel(x, y), page.pixel(x, y)) << "at " << x << ", " << y;
        } else if (away < halfLine - 0.5) {
          ++onTheLine;
          red += test::IsRed(answer.pixel(x, y)) ? 1 : 0;
        }
      }
    }
    // The whole line where it lies on the page.
    EXPECT_GT(onTheLine, 0);
    EXPECT_EQ(red, onTheLine);
  }
}

TEST(AnswerMark, APageWithoutCellsIsLeftAsItIs) {
  const PageDrawing drawing({QString(100, u'W'), "x"}, PageFont(96));
  RandomSource random(1);
  const PuzzlePlan plan = drawing.Plan(512, 512, random);
  ASSERT_EQ(plan.layout.CellCount(), 0);
  const QImage page = drawing.Compose(512, 512, plan);
  EXPECT_EQ(AnswerPage(page, plan), page);
}

}  // namespace
}  // namespace kestrune
