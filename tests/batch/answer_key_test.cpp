/*
 * Checks the comma-separated answer key made from planned batches. A fixed seed and start time
 * make page names and odd cells repeat from run to run. The expected lines are rebuilt from the
 * plan's own layout and a separate drawing of the two texts, and one test hands the key a made-up
 * record of saved and lost pages instead of running a batch.
 */
#include "batch/answer_key.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <algorithm>

#include "key_fixture.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

// The drawing has to read options.texts, because texts has been moved from by then. The start time
// gives the 0303090507 in the file names.
BatchPlan PlanOf(PuzzleTexts texts, std::int32_t count) {
  BatchOptions options;
  options.count = count;
  options.texts = std::move(texts);
  options.outDirectory = "pages";
  return PlanBatch(options, 5, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)), PageDrawing(options.texts, PageFont(96)));
}

// The pixels in which the two texts are drawn differently.
int DrawnDifference(const PuzzleTexts& texts, int width = 2 * test::kDrawnOrigin.x()) {
  const QFont font = PageFont(96);
  return test::PixelsDifferingBetween(test::DrawnAtCellOrigin(font, texts.baseText, width),
                                      test::DrawnAtCellOrigin(font, texts.oddText, width));
}

TEST(AnswerKey, HeaderThenOneLinePerPage) {
  const BatchPlan plan = PlanOf({",", "\""}, 2);
  const GridLayout& layout = plan.Page(0).plan.layout;
  QStringList expected{
      "file,size,base,odd,columns,rows,odd_index,odd_row,odd_column,odd_x,odd_y,seed,differing_pixels,answer_file"};
  for (const BatchPage& page : AllPages(plan)) {
    const auto index = static_cast<std::int32_t>(page.plan.oddIndex);
    const CellOrigin origin = layout.Origin(index / layout.columnCount, index % layout.columnCount);
    // A comma is put in quotes, and a quote is also doubled, which makes four quote characters.
    // mid(6) drops "pages/" from the path, and the line ends in a comma because answer_file is
    // empty.
    expected << QStringLiteral("%1,512,\",\",\"\"\"\",%2,%3,%4,%5,%6,%7,%8,5,%9,")
                    .arg(page.path.mid(6))
                    .arg(layout.columnCount)
                    .arg(layout.rowCount)
                    .arg(index)
                    .arg(index / layout.columnCount)
                    .arg(index % layout.columnCount)
                    .arg(origin.x)
                    .arg(origin.y)
                    .arg(DrawnDifference({",", "\""}));
  }
  EXPECT_EQ(QString::fromUtf8(WholeKey(plan)), expected.join("\r\n") + "\r\n");
}

// Only pages that were saved are in the key, in page order, however long it is.
TEST(AnswerKey, OnlyTheSavedPagesAreListed) {
  const BatchPlan plan = PlanOf({"ぬ", "め"}, 20000);
  const struct {
    const char* what;
    PagesMade made;
  } cases[] = {
      {"none started", {0, {}, {}}},
      {"all saved", {20000, {}, {}}},
      {"stopped part-way, some in hand lost", {12000, {3, 11998, 11999}, {}}},
      {"the first page lost", {5, {0}, {}}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const QStringList lines = QString::fromUtf8(KeyOf(plan, row.made)).split("\r\n");
    // SavedCount is started less the unsaved pages: 12000 started with 3 lost give 11997 page
    // lines, so 11999 parts after the split. The assertion also keeps the lookups below in range.
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), row.made.SavedCount() + 2);  // header, pages, the empty rest
    EXPECT_TRUE(lines.back().isEmpty());
    std::size_t line = 1;
    for (std::size_t index = 0; index < row.made.started; ++index) {
      if (std::find(row.made.unsaved.begin(), row.made.unsaved.end(), index) != row.made.unsaved.end()) continue;
      ASSERT_EQ(lines[static_cast<qsizetype>(line++)].section(u',', 0, 0), QFileInfo(plan.Page(index).path).fileName());
    }
  }
}

TEST(AnswerKey, APageWithoutCellsNamesNoOddCell) {
  // A hundred W are too wide for one column at 512, so the line has 0 columns, odd_index 0 and
  // four empty fields for the odd row, column, x and y.
  const PuzzleTexts texts{QString(100, u'W'), "x"};
  const BatchPlan plan = PlanOf(texts, 1);
  EXPECT_EQ(QString::fromUtf8(WholeKey(plan)).split("\r\n").at(1),
            "kestrune0303090507.jpg,512," + QString(100, u'W') + ",x,0,21,0,,,,,5," +
                QString::number(DrawnDifference(texts, 1000)) + ",");
}

TEST(AnswerKey, DifferingPixelsAreLeftEmptyForTextsInShadesOfGrey) {
  BatchOptions options;
  options.texts = {"ぬ", "め"};
  const BatchPlan plan =
      PlanBatch(options, 5, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)), PageDrawing(options.texts, SmoothPageFont()));
  // Seed 5 is followed by two empty fields, differing_pixels and answer_file.
  EXPECT_TRUE(QString::fromUtf8(WholeKey(plan)).split("\r\n").at(1).endsWith(",5,,"));
}

}  // namespace
}  // namespace kestrune
