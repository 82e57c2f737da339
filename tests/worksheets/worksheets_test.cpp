// Worksheets read back as a viewer and a printer see them, through poppler.
#include "worksheets/worksheets.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cerrno>

#include "errors/error.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "support/files.h"
#include "support/images.h"
#include "support/page_fixture.h"
#include "support/poppler.h"
#include "support/qstring_printer.h"
#include "worksheet_fixture.h"
#include "worksheets/sheet_layout.h"

namespace kestrune {
namespace {

using test::Compressed;
using test::ExpectCrossReferencesHold;
using test::MakePuzzle;
using test::Puzzle;

// Gives each test a temporary directory that lives as long as the test and is removed with the
// fixture.
class WorksheetsTest : public testing::Test {
 protected:
  // Write uses the same file name on every call, so a second call in one test replaces the first
  // PDF. Read what is needed from one before writing the next.
  QTemporaryDir directory;

  // The sheets of `puzzles` and their answers as a PDF file.
  QString Write(const std::vector<Puzzle>& puzzles, const WorksheetSettings& settings = {}) const {
    // Declared before the sheets because the write callback appends to it by reference, so it must
    // outlive them.
    QByteArray pdf;
    Worksheets sheets(settings, [&pdf](const char* data, qint64 size) { pdf.append(data, size); });
    // Every puzzle goes in before the first answer, and the answers follow in the same order. The
    // tests rely on that order to match sheet i with answer i.
    for (const Puzzle& puzzle : puzzles) sheets.AddPuzzle(puzzle.page);
    for (const Puzzle& puzzle : puzzles) sheets.AddAnswer(puzzle.page, puzzle.plan, puzzle.texts);
    sheets.Finish();
    const QString path = directory.filePath("sheets.pdf");
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns a path.
    EXPECT_TRUE(test::WriteAll(path, pdf));
    return path;
  }
};

TEST_F(WorksheetsTest, EachPageIsEmbeddedAsItsExactRasterOnItsSheetAndSmallOnTheAnswerSheet) {
  const PageDrawing sharp({"ぬ", "め"}, PageFont(96));
  const PageDrawing smooth({"ぬ", "め"}, SmoothPageFont());
  const std::vector<Puzzle> puzzles{MakePuzzle(sharp, 512, 1), MakePuzzle(smooth, 512, 2), MakePuzzle(sharp, 1024, 3)};
  ASSERT_TRUE(test::HasGrey(puzzles[1].page)) << "the smooth page is meant to have grey edges";
  const QString pdf = Write(puzzles);
  EXPECT_EQ(test::PdfInfoField(pdf, "Pages"), "4");

  // Sheets 1 to 3 draw a page each, the answer sheet all three again.
  const std::vector<test::PdfImageUse> uses = test::ExpectEachPageTwice(pdf, 4, puzzles);
  // An empty list means the counts were wrong, and the indexing below would then run past the end.
  ASSERT_FALSE(uses.empty());
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    // The puzzles' uses come first, then the answers' in the same order. With three puzzles, the
    // first has its sheet at index 0 and its answer at index 3.
    const std::size_t answer = i + puzzles.size();
    EXPECT_EQ(uses[i].sheet, static_cast<int>(i) + 1);
    EXPECT_EQ(uses[answer].sheet, 4);
    // Both uses hold the same pixels, so resolution grows as the drawn width shrinks. More than
    // twice the pixels per inch means less than half the width.
    EXPECT_GT(uses[answer].xPpi, uses[i].xPpi * 2) << "not drawn small";
  }
}

// Pictures compressed beforehand go in as one image object each, which the
// answer sheet draws again, between pictures Qt compresses itself.
TEST_F(WorksheetsTest, ACompressedPictureIsOneImageObjectForItsSheetAndItsAnswer) {
  const PageDrawing sharp({"ぬ", "め"}, PageFont(96));
  const PageDrawing smooth({"ぬ", "め"}, SmoothPageFont());
  // The second page has grey edges, so it is left to Qt and falls between compressed ones. The
  // third is 203 pixels wide, which takes 26 bytes a row with only 3 bits used in the last.
  const std::vector<Puzzle> puzzles{MakePuzzle(sharp, 512, 1), MakePuzzle(smooth, 300, 2),
                                    MakePuzzle(sharp, 203, 3, 150), MakePuzzle(sharp, 1024, 4)};
  const std::vector<bool> compressed{true, false, true, true};
  QByteArray bytes;
  {
    Worksheets sheets({}, [&bytes](const char* data, qint64 size) { bytes.append(data, size); });
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      if (compressed[i]) {
        sheets.AddPuzzle(Compressed(puzzles[i].page));
      } else {
        sheets.AddPuzzle(puzzles[i].page);
      }
    }
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
      if (compressed[i]) {
        // No picture is passed here. The answer must draw the one given earlier by AddPuzzle, so
        // the answers have to come in the puzzles' order.
        sheets.AddAnswer(puzzles[i].plan, puzzles[i].texts);
      } else {
        sheets.AddAnswer(puzzles[i].page, puzzles[i].plan, puzzles[i].texts);
      }
    }
    sheets.Finish();
  }
  // Checked on the raw bytes, because a reader such as poppler may repair a broken table and hide
  // wrong offsets.
  ExpectCrossReferencesHold(bytes);
  const QString pdf = directory.filePath("sheets.pdf");
  ASSERT_TRUE(test::WriteAll(pdf, bytes));
  // Four puzzle sheets and one answer sheet make the five.
  const std::vector<test::PdfImageUse> uses = test::ExpectEachPageTwice(pdf, 5, puzzles);
  ASSERT_FALSE(uses.empty());
  for (std::size_t i = 0; i < puzzles.size(); ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    const std::size_t answer = i + puzzles.size();
    // Sharing one object is required only of pictures compressed beforehand; nothing is asked here
    // of those Qt compresses.
    if (compressed[i]) {
      EXPECT_EQ(uses[i].object, uses[answer].object) << "embedded twice";
    }
    EXPECT_EQ(uses[i].bitsPerComponent, compressed[i] ? 1 : 8);
    EXPECT_GT(uses[answer].xPpi, uses[i].xPpi * 2) << "not drawn small";
  }
}

TEST_F(WorksheetsTest, APageOfAnyShapeIsEmbeddedExactlyInItsShapeAsLargeAsTheSheetAllows) {
  const PageDrawing sharp({"ぬ", "め"}, PageFont(96));
  const PageDrawing smooth({"ぬ", "め"}, SmoothPageFont());
  const struct {
    const char* name;
    const PageDrawing& drawing;
    int width;
    int height;
    int bits;  // per pixel and colour, as embedded
  } cases[] = {
      {"a phone's, upright", sharp, 1080, 1920, 1},
      {"a television's", sharp, 1920, 1080, 1},
      {"a width that is no whole number of bytes", sharp, 203, 150, 1},
      {"grey, a tablet's", smooth, 2048, 1536, 8},
      {"grey, upright", smooth, 600, 1000, 8},
  };
  // Write is called below with default settings, so this expected layout matches only while their
  // paper is A4.
  const QSizeF a4(QPageSize(QPageSize::A4).sizePoints());
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Puzzle puzzle = MakePuzzle(row.drawing, row.width, 7, row.height);
    // Ties the expected bit depth to the pixels: a page must have grey exactly where 8 bits are
    // expected, or the row would test the wrong kind of picture.
    ASSERT_EQ(test::HasGrey(puzzle.page), row.bits == 8);
    const QString pdf = Write({puzzle});
    const std::vector<QImage> embedded = test::PdfImages(pdf, 1, 2);
    const std::vector<test::PdfImageUse> uses = test::PdfImageUses(pdf);
    ASSERT_EQ(embedded.size(), 2u);
    ASSERT_EQ(uses.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(i == 0 ? "puzzle sheet" : "answer sheet");
      EXPECT_EQ(embedded[i].convertToFormat(QImage::Format_RGB32), puzzle.page);
      EXPECT_EQ(uses[i].bitsPerComponent, row.bits);
      EXPECT_NEAR(uses[i].xPpi, uses[i].yPpi, 1) << "not in the page's shape";
    }
    // As large as the sheet allows: as wide or as tall as the room below the name line.
    const QRectF picture = sheet_layout::LayOutPuzzleSheet(a4, puzzle.page.size()).picture;
    // The layout is in points, 72 to the inch. A page 1080 pixels wide drawn 360 points wide
    // covers 5 inches, which gives 216 pixels per inch.
    EXPECT_NEAR(uses[0].xPpi, row.width / (picture.width() / 72), 1);
    // A page a million times taller than wide is held back by the height alone, and one a million
    // times wider than tall by the width alone. The rectangle around both is therefore the whole
    // room for a picture.
    const QRectF room = sheet_layout::LayOutPuzzleSheet(a4, QSize(1, 1000000)).picture |
                        sheet_layout::LayOutPuzzleSheet(a4, QSize(1000000, 1)).picture;
    // Touching one pair of edges is enough, since the shape is fixed and the other side follows
    // from it. The next check allows a millionth of a point for rounding.
    EXPECT_TRUE(qFuzzyCompare(picture.width(), room.width()) || qFuzzyCompare(picture.height(), room.height()));
    EXPECT_TRUE(room.adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(picture));
  }
}

TEST_F(WorksheetsTest, HeadingsNumberThePuzzlesAndAnswerLabelsGiveRowAndColumnCountedFromOne) {
  const PageDrawing drawing({"露", "霧"}, PageFont(96));
  const PageDrawing tooWide({QString(40, u'ぬ'), "め"}, PageFont(96));
  std::vector<Puzzle> puzzles;
  for (std::uint32_t seed = 1; seed <= sheet_layout::kAnswersPerSheet; ++seed) {
    puzzles.push_back(MakePuzzle(drawing, 512, seed));
  }
  puzzles.push_back(MakePuzzle(tooWide, 512, 99));  // no cells: the ninth, on a second answer sheet
  // Without this, a change in how pages are planned could give the long text cells, and the "no
  // cells" label would go untested.
  ASSERT_FALSE(puzzles.back().plan.OddCell());
  const QString pdf = Write(puzzles);
  const int count = static_cast<int>(puzzles.size());
  // One sheet for each puzzle, then two answer sheets, because the last puzzle no longer fits on
  // the first.
  ASSERT_EQ(test::PdfInfoField(pdf, "Pages"), QString::number(count + 2));

  for (int i = 0; i < count; ++i) {
    const QString text = test::PdfSheetText(pdf, i + 1);
    EXPECT_TRUE(text.contains(QStringLiteral("No. %1\n").arg(i + 1))) << text.toStdString();
    EXPECT_TRUE(text.contains("Find the odd one out\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Name Time\n")) << text.toStdString();
  }
  const QString first = test::PdfSheetText(pdf, count + 1);
  const QString second = test::PdfSheetText(pdf, count + 2);
  EXPECT_TRUE(first.startsWith("Answers\nFind the odd one out\n")) << first.toStdString();
  for (int i = 0; i < count; ++i) {
    const std::optional<CellPosition> odd = puzzles[static_cast<std::size_t>(i)].plan.OddCell();
    const QString& sheet = i < sheet_layout::kAnswersPerSheet ? first : second;
    // The newline closes the number, so a search for "No. 1" cannot stop at "No. 10".
    const qsizetype at = sheet.indexOf(QStringLiteral("No. %1\n").arg(i + 1));
    ASSERT_GE(at, 0) << "no label " << i + 1 << " in\n" << sheet.toStdString();
    const QStringList lines = sheet.mid(at).split(u'\n');
    ASSERT_GE(lines.size(), 4);
    if (odd) {
      EXPECT_EQ(lines[1], "霧 among 露");
      // The plan counts cells from zero: an odd cell at row 0, column 4 is labelled "row 1" and
      // "column 5".
      EXPECT_EQ(lines[2], QStringLiteral("row %1").arg(odd->row + 1));
      EXPECT_EQ(lines[3], QStringLiteral("column %1").arg(odd->column + 1));
    } else {
      // A pair too long for the label is cut short.
      EXPECT_TRUE(lines[1].startsWith("め among ぬぬ") && lines[1].endsWith(u'…')) << lines[1].toStdString();
      EXPECT_EQ(lines[2], "no cells");
    }
  }
}

TEST_F(WorksheetsTest, TheTitleHeadsEverySheetAndIsThePdfsTitle) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const struct {
    const char* name;
    QString title;
    QString heading;  // as printed
  } cases[] = {
      {"Japanese", "ひらがな ドリル", "ひらがな ドリル"},
      {"empty", "", ""},
      {"too long for the line, cut short", QString(300, u'W'), ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    WorksheetSettings settings;
    settings.title = row.title;
    const QString pdf = Write({MakePuzzle(drawing, 512, 5)}, settings);
    // The document's title keeps all 300 characters even where the printed heading is cut short.
    EXPECT_EQ(test::PdfInfoField(pdf, "Title"), row.title);
    EXPECT_EQ(test::PdfInfoField(pdf, "Creator"), "Kestrune");
    const QStringList lines = test::PdfSheetText(pdf, 1).split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "No. 1");
    if (row.title.size() < 100) {
      // An empty title leaves no blank line, so the name line follows the number directly.
      EXPECT_EQ(lines[1], row.heading.isEmpty() ? "Name Time" : row.heading);
    } else {
      EXPECT_TRUE(lines[1].endsWith(u'…')) << lines[1].toStdString();
      EXPECT_LT(lines[1].size(), row.title.size());
      // Dropping the final ellipsis must leave a true beginning of the title: "WWW…" is compared
      // as "WWW".
      EXPECT_TRUE(row.title.startsWith(lines[1].chopped(1)));
    }
  }
}

// The sheets go out as they are made, and a write that fails is not thrown
// through Qt: the document says it failed, and Finish throws the failure.
TEST_F(WorksheetsTest, TheSheetsGoOutAsTheyAreMadeAndAFailedWriteIsThrownByFinish) {
  constexpr int kPuzzles = 100;
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  // Each page its own, so that the PDF embeds each.
  const auto page = [&drawing](int i) { return MakePuzzle(drawing, 512, static_cast<std::uint32_t>(i)).page; };
  // Pictures Qt compresses, and pictures compressed beforehand.
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "by Qt");
    const auto add = [&](Worksheets& sheets, int i) {
      if (compressed) {
        sheets.AddPuzzle(Compressed(page(i)));
      } else {
        sheets.AddPuzzle(page(i));
      }
    };
    qint64 written = 0;
    qint64 refusedAt = -1;  // none: every write is taken
    const auto write = [&](const char* /*data*/, qint64 size) {
      // Throws before counting, so a refused write adds nothing. With a limit of 1000 and 900
      // written, 200 more bytes are refused and the count stays at 900.
      if (refusedAt >= 0 && written + size > refusedAt) throw FileError(FileStep::Write, "sheets.pdf", ENOSPC);
      written += size;
    };
    {
      Worksheets sheets({}, write);
      // Taken after construction, so anything the constructor writes does not pass for output from
      // the added puzzles.
      const qint64 started = written;
      for (int i = 0; i < kPuzzles; ++i) add(sheets, i);
      EXPECT_GT(written, started) << "nothing written before the end";
      sheets.Finish();
    }
    const qint64 whole = written;

    // The limits refuse the first byte, a write midway, and only the very end of the document.
    for (const qint64 refused : {qint64{0}, whole / 2, whole - 1}) {
      SCOPED_TRACE(refused);
      // Both are set before the sheets are constructed, because the callback reads them by
      // reference and may be called from the constructor.
      written = 0;
      refusedAt = refused;
      Worksheets sheets({}, write);
      int added = 0;
      for (; added < kPuzzles && !sheets.Failed(); ++added) add(sheets, added);
      // Only the limit of 0 is below half. The later limits may be reached too late for the loop
      // to stop early, so they are checked through Finish alone.
      if (refused < whole / 2) {
        EXPECT_LT(added, kPuzzles) << "the failure was not seen until the end";
      }
      try {
        sheets.Finish();
        ADD_FAILURE() << "no failure";
      } catch (const FileError& error) {
        // The error must arrive as the same type and with the same system code that the callback
        // threw.
        EXPECT_EQ(error.SystemError(), ENOSPC);
      }
      EXPECT_LE(written, refused);
    }
  }
}

TEST_F(WorksheetsTest, PaperSizesInPoints) {
  const PageDrawing drawing({"ぬ", "め"}, PageFont(96));
  const std::vector<Puzzle> puzzles{MakePuzzle(drawing, 512, 1), MakePuzzle(drawing, 512, 2)};
  const struct {
    QPageSize::PageSizeId paper;
    const char* size;
  } cases[] = {
      {QPageSize::A4, "595 x 842 pts (A4)"},
      {QPageSize::Letter, "612 x 792 pts (letter)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.size);
    WorksheetSettings settings;
    settings.paper = row.paper;
    const QString pdf = Write(puzzles, settings);
    // Letter is 8.5 by 11 inches, or 612 by 792 points. A4 is 210 by 297 mm, about 595.28 by
    // 841.89 points, reported here as whole numbers.
    EXPECT_EQ(test::PdfInfoField(pdf, "Page size"), row.size);
    EXPECT_EQ(test::PdfInfoField(pdf, "Pages"), "3");
  }
}

}  // namespace
}  // namespace kestrune
