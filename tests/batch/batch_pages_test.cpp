#include "batch/batch_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "batch/answer_key.h"
#include "puzzle/page_fixture.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/error.h"
#include "puzzle/messages.h"
#include "puzzle/page_font.h"
#include "support/files.h"

namespace kestrune {
namespace {

QDateTime Start() { return {QDate(2026, 3, 3), QTime(9, 5, 7)}; }

using test::Entries;
using test::ReadAll;

BatchPlan PlanOf(const QString& directory, std::int32_t count, std::uint32_t seed, const PageDrawing& drawing) {
  BatchOptions options;
  options.count = count;
  options.texts = drawing.Texts();
  options.outDirectory = directory;
  return PlanBatch(options, seed, Start(), drawing);
}

QImage Cell(const QImage& page, const GridLayout& layout, std::int32_t row, std::int32_t column) {
  const CellOrigin origin = layout.Origin(row, column);
  return page.copy(origin.x, origin.y, layout.cellWidth, layout.rowHeight);
}

// The key's line for a page, split into its fields (the built-in texts need no quoting).
QStringList KeyFields(const QByteArray& key, std::size_t page) {
  return QString::fromUtf8(key).split("\r\n").at(static_cast<qsizetype>(page) + 1).split(u',');
}

TEST(BatchPages, TheKeyNamesTheOneCellThatDiffersOnEachPage) {
  QTemporaryDir directory;
  std::uint32_t seed = 77;
  for (const BuiltinPair& pair : kBuiltinPairs) {
    const PageDrawing drawing(pair.Texts(), PageFont(96));
    const BatchPlan plan = PlanOf(directory.path(), 3, seed++, drawing);
    const QByteArray key = AnswerKeyCsv(plan);
    for (std::size_t index = 0; index < plan.pages.size(); ++index) {
      const QStringList fields = KeyFields(key, index);
      ASSERT_EQ(fields.size(), 12);
      const GridLayout& drawn = plan.pages[index].plan.layout;
      EXPECT_EQ(fields[0], QFileInfo(plan.pages[index].path).fileName());
      EXPECT_EQ(fields.mid(1, 5), (QStringList{"512", pair.baseText, pair.oddText,
                                               QString::number(drawn.columnCount),
                                               QString::number(drawn.rowCount)}));
      EXPECT_EQ(fields[11], QString::number(plan.seed));
      const int oddRow = fields[7].toInt();
      const int oddColumn = fields[8].toInt();
      EXPECT_EQ(fields[6].toInt(), oddRow * drawn.columnCount + oddColumn);
      EXPECT_EQ(drawn.Origin(oddRow, oddColumn), (CellOrigin{fields[9].toInt(), fields[10].toInt()}));

      // The raster the page is encoded from, not the plan: the cells that
      // differ from the first plain cell are exactly the one the key names.
      const QImage page = drawing.Compose(plan.size, plan.size, plan.pages[index].plan);
      const bool firstIsOdd = oddRow == 0 && oddColumn == 0;
      const QImage plain = Cell(page, drawn, 0, firstIsOdd ? 1 : 0);
      std::vector<std::pair<int, int>> differing;
      for (std::int32_t row = 0; row < drawn.rowCount; ++row) {
        for (std::int32_t column = 0; column < drawn.columnCount; ++column) {
          if (Cell(page, drawn, row, column) != plain) differing.emplace_back(row, column);
        }
      }
      EXPECT_EQ(differing, (std::vector<std::pair<int, int>>{{oddRow, oddColumn}}))
          << pair.baseText << " page " << index;
    }
  }
}

// Each page file holds its own page, whether the pages are stamped on the
// workers or, for texts that do not stamp, drawn with the font here.
TEST(BatchPages, EveryFileIsItsPageWhereverItIsDrawn) {
  const struct {
    const char* name;
    QFont font;
    bool onAnyThread;
  } cases[] = {{"stamped", PageFont(96), true}, {"drawn with the font", SmoothPageFont(), false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QTemporaryDir directory;
    const PageDrawing drawing({"ぬ", "め"}, row.font);
    ASSERT_EQ(drawing.DrawsOnAnyThread(), row.onAnyThread);
    const BatchPlan plan = PlanOf(directory.path(), 6, 2024, drawing);
    std::vector<std::size_t> progress;
    MakeBatchPages(plan, drawing, 3, [&progress](std::size_t done) { progress.push_back(done); });
    ASSERT_EQ(Entries(directory.path()).size(), 6);
    for (std::size_t index = 0; index < 6; ++index) {
      EXPECT_EQ(ReadAll(plan.pages[index].path),
                EncodedJpeg(drawing.Compose(plan.size, plan.size, plan.pages[index].plan)))
          << index;
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 6u);
  }
}

TEST(BatchPages, APageThatCannotBeSavedStopsTheBatchWithItsMessage) {
  QTemporaryDir directory;
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const BatchPlan plan = PlanOf(directory.path(), 5, 1, drawing);
  // A directory where the second page should go: it cannot take the file's name.
  ASSERT_TRUE(QDir().mkdir(plan.pages[1].path));
  try {
    MakeBatchPages(plan, drawing, 1, [](std::size_t) {});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), messages::CannotCreateFile(plan.pages[1].path));
  }
  // Whole pages only, and none after the failure.
  EXPECT_EQ(Entries(directory.path()),
            (QStringList{"kestrune0303090507-0001.jpg", "kestrune0303090507-0002.jpg"}));
  EXPECT_FALSE(QImage(plan.pages[0].path, "JPEG").isNull());
}

}  // namespace
}  // namespace kestrune
