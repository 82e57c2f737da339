// Texts of every script the page font draws, made by the built program in a
// process of their own, where such a text may be the first the font meets,
// and compared with the window's way of drawing a page: drawText in each cell.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/page_fixture.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

struct Grid {
  int cellWidth;
  int rowHeight;
  int columns;
  int rows;
};

// The grid a page of `size` lays out for the texts, measured on a page raster.
Grid GridOf(const QFont& font, const PuzzleTexts& texts, int size) {
  const QImage probe = AllocatePageRaster(1, 1);
  const QFontMetrics metrics(font, &probe);
  const int width = std::max(metrics.horizontalAdvance(texts.baseText), metrics.horizontalAdvance(texts.oddText));
  const int height = metrics.height();
  const Grid grid{width + 4, height + height / 2, 0, 0};
  return {grid.cellWidth, grid.rowHeight, (size - 8) / grid.cellWidth, (size - 8) / grid.rowHeight};
}

// Every cell's text drawn on its own onto a white page, the odd one at `oddIndex`.
QImage WindowDrawnPage(const QFont& font, const PuzzleTexts& texts, int size, const Grid& grid, int oddIndex) {
  QImage page = AllocatePageRaster(size, size);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = QFontMetrics(font, &page).ascent();
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      const bool odd = row * grid.columns + column == oddIndex;
      painter.drawText(column * grid.cellWidth + 4, row * grid.rowHeight + 4 + ascent,
                       odd ? texts.oddText : texts.baseText);
    }
  }
  return page;
}

TEST(BatchScripts, EveryScriptIsDrawnAsTheWindowDrawsIt) {
  const struct {
    const char* script;
    const char* base;
    const char* odd;
  } cases[] = {
      {"Devanagari beside Latin", "क", "x"},
      {"Devanagari", "क", "ख"},
      {"Bengali", "ক", "খ"},
      {"Tamil", "க", "ங"},
      {"Khmer", "ក", "ខ"},
      {"Syriac", "ܐ", "ܒ"},
      {"N'Ko", "ߊ", "ߋ"},
      {"hiragana", "ぬ", "め"},
      {"Latin and a digit", "I", "1"},
      {"kanji", "露", "霧"},
  };
  const test::BatchProgram program;
  const QFont font = PageFont(96);
  for (const auto& row : cases) {
    SCOPED_TRACE(row.script);
    const PuzzleTexts texts{QString::fromUtf8(row.base), QString::fromUtf8(row.odd)};
    QTemporaryDir directory;
    const test::BatchRun run = program.Run({{"--base", texts.baseText, "--odd", texts.oddText, "--count", "2", "--seed",
                                             "5", "--out", directory.path(), "--key", "-"}});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "");
    QStringList lines = QString::fromUtf8(run.out).split("\r\n");
    ASSERT_EQ(lines.size(), 4);  // the header, two pages, the empty rest
    const Grid grid = GridOf(font, texts, 512);
    for (const QString& line : lines.mid(1, 2)) {
      const QStringList fields = line.split(u',');
      ASSERT_EQ(fields.size(), 14);
      EXPECT_EQ(fields.mid(2, 4), (QStringList{texts.baseText, texts.oddText, QString::number(grid.columns),
                                               QString::number(grid.rows)}));
      EXPECT_GT(fields[12].toInt(), 0) << "no differing pixels said";
      EXPECT_TRUE(test::ReadAll(directory.filePath(fields[0])) ==
                  EncodedJpeg(WindowDrawnPage(font, texts, 512, grid, fields[6].toInt())))
          << fields[0].toStdString() << " is not the window's page";
    }
  }
}

// Characters of those scripts are ranked like any others: four Devanagari
// letters Unifont draws at one width make six pairs, and a tier of them
// gives pages.
TEST(BatchScripts, ListPairsAndDifficultyTakeEveryScriptTheFontDraws) {
  const test::BatchProgram program;
  QTemporaryDir directory;
  ASSERT_TRUE(test::WriteAll(directory.filePath("devanagari.txt"), "कखगघ"));
  const test::BatchRun list = program.Run({{"--list-pairs", "--from", "@devanagari.txt"}, directory.path()});
  EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
  EXPECT_EQ(list.err, "");
  const QStringList lines = QString::fromUtf8(list.out).split("\r\n");
  ASSERT_EQ(lines.size(), 8);  // the header, six pairs, the empty rest
  for (const QString& line : lines.mid(1, 6)) {
    EXPECT_TRUE(QRegularExpression("^[कखगघ],[कखगघ],\\d+,U\\+09\\w\\w,U\\+09\\w\\w$").match(line).hasMatch())
        << line.toStdString();
  }

  const test::BatchRun tier = program.Run(
      {{"--difficulty", "easy", "--from", "@devanagari.txt", "--count", "3", "--out", "pages", "--key", "-"},
       directory.path()});
  EXPECT_EQ(tier.exitCode, 0) << tier.err.toStdString();
  EXPECT_EQ(tier.err, "");
  for (const QString& line : QString::fromUtf8(tier.out).split("\r\n").mid(1, 3)) {
    EXPECT_TRUE(QRegularExpression("^kestrune\\d{10}-000\\d\\.jpg,512,[कखगघ],[कखगघ],").match(line).hasMatch())
        << line.toStdString();
  }
}

}  // namespace
}  // namespace kestrune
