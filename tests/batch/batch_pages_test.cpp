/*
 * Checks that planned pages, the key and the saved files agree with each other. A plan fixes each
 * page's path and contents, an OutputDirectory is opened on the plan's directory, and
 * MakeBatchPages saves the pages there and returns how many were started, which were lost and why.
 * The expected pictures are composed again from the same plan, so pages are compared by their
 * pixels or encoded bytes and not by the plan alone.
 */
#include "batch/batch_pages.h"
#include "files/output_directory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <set>

#include "errors/error.h"
#include "errors/messages.h"
#include "key_fixture.h"
#include "puzzle/builtin_pairs.h"
#include "puzzle/page_font.h"
#include "support/files.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

QDateTime Start() { return {QDate(2026, 3, 3), QTime(9, 5, 7)}; }

using test::Entries;
using test::ReadAll;

// The texts come from the drawing, so the key's base and odd fields cannot differ from what is
// drawn.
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
    const QByteArray key = WholeKey(plan);
    for (std::size_t index = 0; index < static_cast<std::size_t>(plan.count); ++index) {
      const QStringList fields = KeyFields(key, index);
      ASSERT_EQ(fields.size(), 14);
      const GridLayout& drawn = plan.Page(index).plan.layout;
      EXPECT_EQ(fields[0], QFileInfo(plan.Page(index).path).fileName());
      EXPECT_EQ(fields.mid(1, 5), (QStringList{"512", pair.baseText, pair.oddText, QString::number(drawn.columnCount),
                                               QString::number(drawn.rowCount)}));
      EXPECT_EQ(fields[11], QString::number(plan.seed));
      const int oddRow = fields[7].toInt();
      const int oddColumn = fields[8].toInt();
      // Cells are numbered row by row: with 10 columns, row 2 and column 3 would be index 23.
      EXPECT_EQ(fields[6].toInt(), oddRow * drawn.columnCount + oddColumn);
      EXPECT_EQ(drawn.Origin(oddRow, oddColumn), (CellOrigin{fields[9].toInt(), fields[10].toInt()}));

      // The raster the page is encoded from, not the plan: the cells that
      // differ from the first plain cell are exactly the one the key names.
      const QImage page = drawing.Compose(plan.size.width, plan.size.height, plan.Page(index).plan);
      // The reference must be a plain cell. If the odd one is at row 0, column 0, its neighbour in
      // column 1 is used, as otherwise every cell but the odd one would count as differing.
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
      // And they differ in as many pixels as the key says.
      EXPECT_EQ(fields[12].toInt(), test::PixelsDifferingBetween(Cell(page, drawn, oddRow, oddColumn), plain))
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
  } cases[] = {{"stamped", PageFont(96), true},
               {"stamped in grey", SmoothPageFont(), true},
               {"drawn with the font", UnstampedGreyFont(), false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    QTemporaryDir directory;
    const PageDrawing drawing({"ぬ", "め"}, row.font);
    // Without this check, a font that began to be drawn another way would leave a case testing the
    // wrong path unnoticed.
    ASSERT_EQ(drawing.DrawsOnAnyThread(), row.onAnyThread);
    const BatchPlan plan = PlanOf(directory.path(), 6, 2024, drawing);
    // The callback fills this without a lock, so progress calls must not overlap.
    std::vector<std::size_t> progress;
    const OutputDirectory out(plan.directory);
    const PagesMade made = MakeBatchPages(
        plan, out, 3, ExistingFile::Keep, [&progress](std::size_t done) { progress.push_back(done); },
        [] { return false; });
    EXPECT_FALSE(made.failure);
    EXPECT_EQ(made.SavedCount(), 6u);
    // Six entries for six pages also mean that no temporary file is left behind.
    ASSERT_EQ(Entries(directory.path()).size(), 6);
    for (std::size_t index = 0; index < 6; ++index) {
      // The comparison is of bytes, so the same raster must encode the same way during the batch
      // and here.
      EXPECT_EQ(ReadAll(plan.Page(index).path),
                EncodedJpeg(drawing.Compose(plan.size.width, plan.size.height, plan.Page(index).plan)))
          << index;
    }
    ASSERT_FALSE(progress.empty());
    // Equal neighbours pass: the count may repeat but must not go back, and it has to end at 6.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 6u);
  }
}

TEST(BatchPages, EachPageOfATierShowsItsOwnPair) {
  QTemporaryDir directory;
  const std::vector<LookAlikePair> tier{{U'ば', U'ぱ', 5}, {U'I', U'1', 6}};
  BatchOptions options;
  options.count = 8;
  options.outDirectory = directory.path();
  // options.texts is not set here, since the pages take their texts from the tier's pairs.
  const BatchPlan plan = PlanBatch(options, 5, Start(), PagePairs(tier, PageFont(96)));
  const OutputDirectory out(plan.directory);
  const PagesMade made = MakeBatchPages(
      plan, out, 3, ExistingFile::Keep, [](std::size_t) {}, [] { return false; });
  ASSERT_FALSE(made.failure);
  std::set<std::size_t> shown;
  for (const BatchPage& page : AllPages(plan)) {
    EXPECT_EQ(ReadAll(page.path),
              EncodedJpeg(plan.pairs.Drawing(page.pair).Compose(plan.size.width, plan.size.height, page.plan)))
        << page.path.toStdString();
    shown.insert(page.pair);
  }
  // Eight pages over two pairs must use both; the loop alone would also pass if one pair were on
  // every page.
  EXPECT_EQ(shown.size(), 2u);
}

TEST(BatchPages, APageThatCannotBeSavedStopsTheBatchWithItsMessage) {
  // A directory where the second page should go: nothing can take its name.
  const struct {
    ExistingFile existing;
    int systemError;
  } cases[] = {{ExistingFile::Keep, EEXIST}, {ExistingFile::Replace, EISDIR}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.systemError);
    QTemporaryDir directory;
    const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
    const BatchPlan plan = PlanOf(directory.path(), 5, 1, drawing);
    // Creating a file under this name fails with EEXIST, and replacing it fails with EISDIR, as a
    // file cannot take the place of a directory.
    ASSERT_TRUE(QDir().mkdir(plan.Page(1).path));
    const OutputDirectory out(plan.directory);
    const PagesMade made = MakeBatchPages(
        plan, out, 1, row.existing, [](std::size_t) {}, [] { return false; });
    try {
      // The test must end here if there is no failure, since a null exception_ptr may not be
      // rethrown.
      ASSERT_TRUE(made.failure);
      std::rethrow_exception(made.failure);
    } catch (const FileError& error) {
      EXPECT_EQ(error.what(), messages::CannotCreateFile(plan.Page(1).path));
      EXPECT_EQ(error.Step(), FileStep::Create);
      EXPECT_EQ(error.Path(), plan.Page(1).path);
      EXPECT_EQ(error.SystemError(), row.systemError);
    }
    // The failed page counts as started too: pages 0 and 1 were begun, 1 was lost, and 2 to 4 were
    // never begun. Making one page at a time keeps this number exact.
    EXPECT_EQ(made.started, 2u);
    EXPECT_EQ(made.unsaved, std::vector<std::size_t>{1});
    // Whole pages only, and none after the failure.
    EXPECT_EQ(Entries(directory.path()), (QStringList{"kestrune0303090507-0001.jpg", "kestrune0303090507-0002.jpg"}));
    EXPECT_FALSE(QImage(plan.Page(0).path, "JPEG").isNull());
    // The second entry is the directory the test made itself, and nothing may have been put into
    // it.
    EXPECT_TRUE(QDir(plan.Page(1).path).isEmpty());
  }
}

// A name another program takes while the batch runs: kept, the batch fails
// there; replaced, with --overwrite.
TEST(BatchPages, AFileUnderAPagesNameIsKeptOrReplacedAsAsked) {
  for (const ExistingFile existing : {ExistingFile::Keep, ExistingFile::Replace}) {
    QTemporaryDir directory;
    const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
    const BatchPlan plan = PlanOf(directory.path(), 3, 1, drawing);
    // The taken name is the last of three, so pages 0 and 1 are saved either way and only page 2
    // depends on the choice.
    ASSERT_TRUE(test::WriteAll(plan.Page(2).path, "another program's"));
    const OutputDirectory out(plan.directory);
    const PagesMade made = MakeBatchPages(
        plan, out, 1, existing, [](std::size_t) {}, [] { return false; });
    const bool kept = existing == ExistingFile::Keep;
    EXPECT_EQ(static_cast<bool>(made.failure), kept);
    EXPECT_EQ(made.SavedCount(), kept ? 2u : 3u);
    EXPECT_EQ(ReadAll(plan.Page(2).path) == "another program's", kept);
    // There are three names either way, because the other program's file fills the third place
    // when it is kept.
    EXPECT_EQ(Entries(directory.path()).size(), 3);
  }
}

}  // namespace
}  // namespace kestrune
