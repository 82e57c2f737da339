#include "batch/answer_key.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "puzzle/error.h"
#include "puzzle/messages.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_fixture.h"
#include "puzzle/page_font.h"
#include "support/images.h"

namespace kestrune {
namespace {

TEST(AnswerKey, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    QString value;
    QString field;
  } cases[] = {
      {"ぬ", "ぬ"},
      {"", ""},
      {";", ";"},
      {",", "\",\""},
      {"\"", "\"\"\"\""},
      {"say \"hi\", twice", "\"say \"\"hi\"\", twice\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
  };
  for (const auto& row : cases) EXPECT_EQ(CsvField(row.value), row.field) << row.value.toStdString();
}

BatchPlan PlanOf(PuzzleTexts texts, std::int32_t count) {
  BatchOptions options;
  options.count = count;
  options.texts = std::move(texts);
  options.outDirectory = "pages";
  return PlanBatch(options, 5, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)),
                   PageDrawing(options.texts, PageFont(96)));
}

// The pixels in which the two texts are drawn differently.
int DrawnDifference(const PuzzleTexts& texts, int width = 2 * test::kDrawnOrigin.x()) {
  const QFont font = PageFont(96);
  return test::PixelsDifferingBetween(test::DrawnAtCellOrigin(font, texts.baseText, width),
                                      test::DrawnAtCellOrigin(font, texts.oddText, width));
}

TEST(AnswerKey, HeaderThenOneLinePerPage) {
  const BatchPlan plan = PlanOf({",", "\""}, 2);
  const GridLayout& layout = plan.pages[0].plan.layout;
  QStringList expected{
      "file,size,base,odd,columns,rows,odd_index,odd_row,odd_column,odd_x,odd_y,seed,differing_pixels"};
  for (const BatchPage& page : plan.pages) {
    const auto index = static_cast<std::int32_t>(page.plan.oddIndex);
    const CellOrigin origin = layout.Origin(index / layout.columnCount, index % layout.columnCount);
    expected << QStringLiteral("%1,512,\",\",\"\"\"\",%2,%3,%4,%5,%6,%7,%8,5,%9")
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
  EXPECT_EQ(QString::fromUtf8(AnswerKeyCsv(plan)), expected.join("\r\n") + "\r\n");
}

TEST(AnswerKey, APageWithoutCellsNamesNoOddCell) {
  const PuzzleTexts texts{QString(100, u'W'), "x"};
  const BatchPlan plan = PlanOf(texts, 1);
  EXPECT_EQ(QString::fromUtf8(AnswerKeyCsv(plan)).split("\r\n").at(1),
            "kestrune0303090507.jpg,512," + QString(100, u'W') + ",x,0,21,0,,,,,5," +
                QString::number(DrawnDifference(texts, 1000)));
}

TEST(AnswerKey, DifferingPixelsAreLeftEmptyForTextsInShadesOfGrey) {
  BatchOptions options;
  options.texts = {"ぬ", "め"};
  const BatchPlan plan = PlanBatch(options, 5, QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7)),
                                   PageDrawing(options.texts, SmoothPageFont()));
  EXPECT_TRUE(QString::fromUtf8(AnswerKeyCsv(plan)).split("\r\n").at(1).endsWith(",5,"));
}

TEST(AnswerKey, FileIsWrittenWholeOrReportedBeforeAnyPage) {
  QTemporaryDir directory;
  const QString path = directory.filePath("key.csv");
  AnswerKeyOutput key(path);
  EXPECT_FALSE(QFile::exists(path));  // nothing under the name until it is whole
  key.Write("file\r\n");
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), "file\r\n");

  const QString missing = directory.filePath("no/such/key.csv");
  try {
    AnswerKeyOutput refused(missing);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), messages::CannotCreateFile(missing));
  }
}

}  // namespace
}  // namespace kestrune
