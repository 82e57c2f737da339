// kestrune-batch --pdf, run as a user runs it, its PDF read back with poppler.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QPageSize>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "batch/batch_plan.h"
#include "cli/usage_messages.h"
#include "files/file_messages.h"
#include "key_fixture.h"
#include "puzzle/page_drawing.h"
#include "puzzle/page_font.h"
#include "support/batch_process.h"
#include "support/files.h"
#include "support/images.h"
#include "support/locales.h"
#include "support/poppler.h"
#include "support/qstring_printer.h"
#include "worksheets/sheet_layout.h"

namespace kestrune {
namespace {

using test::BatchRun;

// The suite compiles this locale into a directory of its own and UsLocale() names it to the
// program. Its paper is letter and its messages are English, which is what the tables below expect
// of it.
constexpr char kUsLocale[] = "en_US.UTF-8";

// What a batch draws: its plan (the pages' layouts and odd cells) and rasters.
struct Drawn {
  BatchPlan plan;
  std::vector<QImage> pages;
};

// Plans and draws in this process the batch that a run of the program was asked for. The count,
// size, texts and seed must equal those of the run, defaults included, or the comparison means
// nothing.
Drawn DrawBatch(std::int32_t count, std::int32_t size, PuzzleTexts texts, std::uint32_t seed) {
  BatchOptions options;
  options.count = count;
  options.size = size;
  options.texts = std::move(texts);
  options.writePages = false;
  // Reads the texts from `options`, because the parameter has been moved from by now.
  const PageDrawing drawing(options.texts, PageFont(96));
  // The current time goes into the plan, but the layouts and odd cells follow from the seed, so a
  // run made a moment earlier can still be compared with this one.
  Drawn drawn{PlanBatch(options, seed, QDateTime::currentDateTime(), drawing), {}};
  for (const BatchPage& page : AllPages(drawn.plan)) drawn.pages.push_back(drawing.Compose(size, size, page.plan));
  return drawn;
}

// The key's lines after its header, split into fields.
std::vector<QStringList> KeyLines(const QByteArray& key) {
  std::vector<QStringList> lines;
  // The key ends in a line break, so a plain split would give an empty last line: SkipEmptyParts
  // drops that, and mid(1) drops the header. Splitting at commas suits only keys whose fields hold
  // none.
  for (const QString& line : QString::fromUtf8(key).split("\r\n", Qt::SkipEmptyParts).mid(1)) {
    lines.push_back(line.split(u','));
  }
  return lines;
}

// The smallest box around the pixels that `take` accepts.
struct Box {
  // The box starts inside out, so the first accepted pixel sets all four edges. If no pixel is
  // accepted it stays that way, which is what Empty() looks for. Width(), Height() and Centre()
  // need a box that is not empty, as their sums would overflow on these starting values.
  int left = INT_MAX;
  int top = INT_MAX;
  int right = INT_MIN;
  int bottom = INT_MIN;

  template <typename Take>
  static Box Around(const QImage& image, const QRect& area, Take take) {
    Box box;
    // The area is cut to the image first, since it may reach past the edges, where there is no
    // pixel to read. The bounds are inclusive, as QRect's right() and bottom() are the last column
    // and row inside.
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y) {
      for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x) {
        if (!take(image.pixel(x, y))) continue;
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  bool Empty() const { return right < left; }
  // Both edges belong to the box: from left 3 to right 5 is three pixels.
  double Width() const { return right - left + 1; }
  double Height() const { return bottom - top + 1; }
  // Pixel 3 covers the span from 3 to 4, so a box from 3 to 5 ends at 6 and its centre is (3 + 5 +
  // 1) / 2 = 4.5.
  QPointF Centre() const { return {(left + right + 1) / 2.0, (top + bottom + 1) / 2.0}; }
};

// Ink: dark and without colour, so not the circle's edge either.
bool IsDark(QRgb pixel) {
  const int lightest = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  const int darkest = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
  // Both conditions are needed. A grey of 90, 90, 90 passes; a dark red of 120, 20, 20 is dark
  // enough but its channels lie 100 apart, so it is not ink.
  return lightest < 128 && lightest - darkest < 40;
}

class WorksheetProgramTest : public testing::Test {
 protected:
  // The locale is compiled once for all the tests. Whether that worked is only noted here and
  // asserted by the paper test, so the tests that can do without it still run on a machine that
  // cannot compile it.
  static void SetUpTestSuite() {
    locales_ = new test::PrivateLocales;
    usLocaleReady_ = locales_->Add(kUsLocale);
  }
  static void TearDownTestSuite() {
    delete locales_;
    locales_ = nullptr;
  }

  test::BatchProgram program;
  QTemporaryDir work;

  // `environment` holds NAME=value entries for the program. An entry with nothing after the sign,
  // such as "LC_ALL=", gives the variable an empty value, which counts as unset when the locale is
  // looked up.
  BatchRun Run(const QStringList& arguments, const QStringList& environment = {}) const {
    return program.Run({arguments, work.path(), {}, environment});
  }

  // A locale the paper test needs; localedef needs the package "locales".
  static QStringList UsLocale(const char* variable) {
    // LOCPATH tells the C library where to find compiled locales, here the suite's own directory.
    // `variable` says which setting names the locale, so that each of them can be tried alone.
    return {"LOCPATH=" + locales_->Path(), QString(variable) + "=" + kUsLocale};
  }

  static test::PrivateLocales* locales_;
  static bool usLocaleReady_;
};

test::PrivateLocales* WorksheetProgramTest::locales_ = nullptr;
bool WorksheetProgramTest::usLocaleReady_ = false;

TEST_F(WorksheetProgramTest, APdfAloneIsAllThatIsWrittenAndTheKeyNamesNoPageFile) {
  // In a locale whose messages are not Japanese, whatever the tests run in: the title is the English one.
  const BatchRun run = Run({"--pdf", "sheets.pdf", "--count", "9", "--seed", "3", "--key", "key.csv"}, {"LC_ALL=C"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
  // The exact listing also shows that no page files and no directory for them were made.
  EXPECT_EQ(test::Entries(work.path()), (QStringList{"key.csv", "sheets.pdf"}));
  const QString pdf = work.filePath("sheets.pdf");
  EXPECT_EQ(test::PdfInfoField(pdf, "Pages"), "11");  // 9 puzzles, 2 answer sheets
  EXPECT_EQ(test::PdfInfoField(pdf, "Title"), "Find the odd one out");
  EXPECT_EQ(test::PdfInfoField(pdf, "Creator"), "Kestrune");
  const std::vector<QStringList> key = KeyLines(test::ReadAll(work.filePath("key.csv")));
  ASSERT_EQ(key.size(), 9u);
  // The first field is the page's file, which is empty for pages that live only in the PDF.
  for (const QStringList& line : key) EXPECT_EQ(line[0], "") << line.join(u',').toStdString();
}

TEST_F(WorksheetProgramTest, WithOutTheJpegPagesAreWrittenTooAndNoAnswersLeavesTheAnswerSheetsOut) {
  const struct {
    QStringList arguments;
    int pages;  // JPEG files in the output directory
    const char* sheets;
  } cases[] = {
      {{"--out", "pages"}, 3, "4"},
      {{"--out", "pages", "--no-answer-sheets"}, 3, "3"},
      {{"--no-answers"}, 0, "3"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    // This removes the working directory itself, and the next line makes it again with an empty
    // "pages" inside. Having that directory in every row keeps the listing below the same, and in
    // the row without --out it shows that nothing is put there.
    QDir(work.path()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(work.filePath("pages")));
    const BatchRun run = Run(QStringList{"--pdf", "sheets.pdf", "--count", "3"} + row.arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(test::Entries(work.filePath("pages")).filter(".jpg").size(), row.pages);
    EXPECT_EQ(test::Entries(work.path()), (QStringList{"pages", "sheets.pdf"}));
    // Three puzzles give three sheets, and their answers fit on one more, hence "4" when the
    // answers are not left out.
    EXPECT_EQ(test::PdfInfoField(work.filePath("sheets.pdf"), "Pages"), row.sheets);
  }
}

TEST_F(WorksheetProgramTest, TheSheetsEmbedThePagesExactRastersAndTheSameSeedGivesTheSameSheets) {
  const QStringList batch{"--count", "3", "--size", "768", "--pair", "ro-kiri", "--seed", "31337"};
  const BatchRun first = Run(batch + QStringList{"--pdf", "first.pdf"});
  const BatchRun second = Run(batch + QStringList{"--pdf", "second.pdf"});
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();

  // The same batch drawn here; the program knows this pair by the name ro-kiri.
  const Drawn drawn = DrawBatch(3, 768, {"露", "霧"}, 31337);
  // Sheets 1 to 3 are the puzzles. The answer sheet comes after them and is not read here.
  const std::vector<QImage> embedded = test::PdfImages(work.filePath("first.pdf"), 1, 3);
  ASSERT_EQ(embedded.size(), 3u);
  for (std::size_t i = 0; i < embedded.size(); ++i) {
    // Images of different pixel formats compare unequal, so the extracted ones are brought to one
    // format first. After that every pixel must match: the PDF may neither scale nor recompress
    // with loss.
    EXPECT_EQ(embedded[i].convertToFormat(QImage::Format_RGB32), drawn.pages[i]) << "puzzle " << i + 1;
  }
  // The four sheets, three puzzles and one of answers, are compared as rendered. The bytes of two
  // PDF files may differ in such things as their creation times even when the sheets look the
  // same.
  for (int sheet = 1; sheet <= 4; ++sheet) {
    const QImage a = test::RenderPdfSheet(work.filePath("first.pdf"), sheet, 30);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a, test::RenderPdfSheet(work.filePath("second.pdf"), sheet, 30)) << "sheet " << sheet;
  }
}

TEST_F(WorksheetProgramTest, OnTheAnswerSheetsTheRedCircleLiesOnTheKeysCell) {
  constexpr int kCount = 10;  // two answer sheets
  constexpr int kDpi = 200;
  const BatchRun run =
      Run({"--pdf", "sheets.pdf", "--count", QString::number(kCount), "--seed", "2024", "--paper", "a4", "--key", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // "--key -" sends the key to standard output, so it is read from the run and not from a file.
  const std::vector<QStringList> key = KeyLines(run.out);
  ASSERT_EQ(key.size(), static_cast<std::size_t>(kCount));
  // The run names neither a size nor a pair, so these are the program's defaults.
  const Drawn drawn = DrawBatch(kCount, 512, {"ぬ", "め"}, 2024);
  const QSizeF a4(QPageSize(QPageSize::A4).sizePoints());
  // The layout is in points, 72 to the inch, and the rendering in pixels: at 200 dots per inch a
  // point is about 2.78 pixels.
  const double toPixels = kDpi / 72.0;

  QImage render;
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE("puzzle " + std::to_string(i + 1));
    // Puzzles share an answer sheet, so a new one is rendered only when the index reaches the next
    // multiple of kAnswersPerSheet.
    if (i % sheet_layout::kAnswersPerSheet == 0) {
      // The answer sheets follow the puzzles: with 10 puzzles the first is sheet 11 and the second
      // sheet 12.
      render = test::RenderPdfSheet(work.filePath("sheets.pdf"), kCount + 1 + i / sheet_layout::kAnswersPerSheet, kDpi);
    }
    ASSERT_FALSE(render.isNull());
    // Where to look: around the slot's picture, short of its label.
    const QRectF slot = sheet_layout::LayOutAnswerSlot(a4, i % sheet_layout::kAnswersPerSheet, QSize(512, 512)).picture;
    // Two millimetres on each side, so that a circle around a cell at the picture's edge is not
    // cut off.
    const double margin = 2 * sheet_layout::kPointsPerMillimetre;
    const QRect area = QRectF(slot.topLeft() * toPixels, slot.bottomRight() * toPixels)
                           .adjusted(-margin * toPixels, -margin * toPixels, margin * toPixels, margin * toPixels)
                           .toRect();

    // The picture is found by its ink: the page's black box, scaled.
    const QImage& page = drawn.pages[static_cast<std::size_t>(i)];
    // The page drawn here has pure black to look for. The rendering is scaled and its edges are
    // blended, so there IsDark judges the ink instead.
    const Box ink = Box::Around(page, page.rect(), [](QRgb pixel) { return pixel == qRgb(0, 0, 0); });
    const Box drawnInk = Box::Around(render, area, IsDark);
    const Box circle = Box::Around(render, area, test::IsRed);
    ASSERT_FALSE(ink.Empty() || drawnInk.Empty() || circle.Empty());
    // Rendered pixels to one page pixel, measured from the ink itself. The check that follows
    // compares it with the slot's width, so a cropped page cannot pass for a whole one.
    const double scale = drawnInk.Width() / ink.Width();
    EXPECT_NEAR(scale, slot.width() * toPixels / page.width(), 0.02) << "not the whole page in the slot";
    // Takes the circle's centre back to the page's own pixels: its distance from the ink's edge,
    // unscaled, plus where the ink starts on the page. At a scale of 0.5, a centre at 150 with the
    // drawn ink from 100 and the page's ink from 10 gives 50 / 0.5 + 10 = 110.
    const QPointF centre((circle.Centre().x() - drawnInk.left) / scale + ink.left,
                         (circle.Centre().y() - drawnInk.top) / scale + ink.top);

    const QStringList& line = key[static_cast<std::size_t>(i)];
    const GridLayout& grid = drawn.plan.Page(static_cast<std::size_t>(i)).plan.layout;
    // Fields 9 and 10 of the key are the cell's left and top in page pixels. Its width and height
    // are taken from the layout planned here.
    const QRectF cell(line[9].toInt(), line[10].toInt(), grid.cellWidth, grid.rowHeight);
    EXPECT_TRUE(cell.contains(centre)) << "circle at " << centre.x() << "," << centre.y() << ", key's cell at "
                                       << cell.x() << "," << cell.y();
  }
}

TEST_F(WorksheetProgramTest, ThePaperIsTheLocalesUnlessChosen) {
  ASSERT_TRUE(usLocaleReady_) << "localedef could not compile " << kUsLocale << " (Debian package locales)";
  const char* a4 = "595 x 842 pts (A4)";
  const char* letter = "612 x 792 pts (letter)";
  const struct {
    const char* name;
    QStringList arguments;
    QStringList environment;
    const char* size;
  } cases[] = {
      {"LC_ALL=en_US", {}, UsLocale("LC_ALL"), letter},
      {"LC_PAPER=en_US alone", {}, UsLocale("LC_PAPER") + QStringList{"LC_ALL=", "LANG=C"}, letter},
      {"LANG=en_US", {}, UsLocale("LANG") + QStringList{"LC_ALL=", "LC_PAPER="}, letter},
      {"LC_ALL=C", {}, {"LC_ALL=C"}, a4},
      {"LC_ALL=C.UTF-8", {}, {"LC_ALL=C.UTF-8"}, a4},
      {"a locale not installed", {}, {"LC_ALL=xx_YY.UTF-8"}, a4},
      // Not installed (no LOCPATH): the paper of the name's territory.
      {"LC_PAPER=en_US not installed", {}, {"LC_ALL=", "LANG=C", "LC_PAPER=en_US.UTF-8"}, letter},
      {"LANG=es_MX not installed", {}, {"LC_ALL=", "LC_PAPER=", "LANG=es_MX.UTF-8"}, letter},
      {"LC_ALL=fr_CA not installed", {}, {"LC_ALL=fr_CA"}, letter},
      {"LC_ALL=de_DE not installed", {}, {"LC_ALL=de_DE.UTF-8"}, a4},
      {"LC_ALL=en_GB not installed", {}, {"LC_ALL=en_GB.UTF-8@euro"}, a4},
      {"--paper a4 in en_US", {"--paper", "a4"}, UsLocale("LC_ALL"), a4},
      {"--paper letter in C", {"--paper", "letter"}, {"LC_ALL=C"}, letter},
      {"--paper Letter", {"--paper", "Letter"}, {"LC_ALL=C"}, letter},
  };
  // The rows follow the usual order of locale settings: LC_ALL first, then LC_PAPER, then LANG,
  // with an empty one passed over. A row that tests a lower setting therefore empties those above
  // it, or the tester's own environment would decide.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // Every row writes the same file, which exists from the second row on, hence --overwrite.
    const BatchRun run = Run(QStringList{"--pdf", "sheets.pdf", "--overwrite"} + row.arguments, row.environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(test::PdfInfoField(work.filePath("sheets.pdf"), "Page size"), row.size);
  }
}

TEST_F(WorksheetProgramTest, TheWordsAreJapaneseWhenTheLocalesMessagesAreUnlessChosen) {
  const struct {
    const char* name;
    QStringList arguments;
    QStringList environment;
    bool japanese;
  } cases[] = {
      {"LANG=ja_JP, not installed", {}, {"LC_ALL=", "LC_MESSAGES=", "LANG=ja_JP.UTF-8"}, true},
      {"LC_MESSAGES=ja_JP", {}, {"LC_ALL=", "LC_MESSAGES=ja_JP.UTF-8", "LANG=C"}, true},
      {"LC_ALL=C over LC_MESSAGES=ja_JP", {}, {"LC_ALL=C", "LC_MESSAGES=ja_JP.UTF-8"}, false},
      {"LC_ALL=en_US", {}, UsLocale("LC_ALL"), false},
      {"LC_PAPER=ja_JP is not the messages", {}, {"LC_ALL=", "LC_MESSAGES=", "LANG=C", "LC_PAPER=ja_JP.UTF-8"}, false},
      {"--labels en under ja_JP", {"--labels", "en"}, {"LC_ALL=", "LC_MESSAGES=", "LANG=ja_JP.UTF-8"}, false},
      {"--labels ja under C", {"--labels", "ja"}, {"LC_ALL=C"}, true},
  };
  // The words follow LC_ALL, then LC_MESSAGES, then LANG. LC_PAPER has no say in them, and
  // --labels overrides them all.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const BatchRun run =
        Run(QStringList{"--pdf", "sheets.pdf", "--overwrite", "--seed", "8"} + row.arguments, row.environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString pdf = work.filePath("sheets.pdf");
    const QString puzzle = test::PdfSheetText(pdf, 1);
    // The batch is of one page, so sheet 2 is already the answer sheet.
    const QString answers = test::PdfSheetText(pdf, 2);
    const QString title = row.japanese ? "なかまはずれをさがそう" : "Find the odd one out";
    EXPECT_EQ(test::PdfInfoField(pdf, "Title"), title);
    const QString number = row.japanese ? "第1問" : "No. 1";
    // The sheet's text must begin with these lines in this order: the number, the title, then the
    // places for the name and the time.
    EXPECT_TRUE(puzzle.startsWith(number + u'\n' + title + (row.japanese ? "\nなまえ じかん\n" : "\nName Time\n")))
        << puzzle.toStdString();
    EXPECT_TRUE(answers.startsWith((row.japanese ? "こたえ\n" : "Answers\n") + title + u'\n' + number + u'\n'))
        << answers.toStdString();
    EXPECT_TRUE(answers.contains(row.japanese ? "ぬの中のめ\n" : "め among ぬ\n")) << answers.toStdString();
    // The numbers are matched as digits only, since the row and column depend on where the seed
    // puts the odd cell. What is checked is the wording around them.
    EXPECT_TRUE(answers.contains(row.japanese ? QRegularExpression("\n\\d+行目\n\\d+列目\n")
                                              : QRegularExpression("\nrow \\d+\ncolumn \\d+\n")))
        << answers.toStdString();
  }
}

// Checked with the other arguments, like the key.
TEST_F(WorksheetProgramTest, APdfThatCannotBeCreatedStopsTheBatchBeforeAnyPage) {
  // The output directory is made beforehand, so that finding it empty at the end says that no page
  // was written.
  ASSERT_TRUE(QDir().mkpath(work.filePath("pages")));
  const BatchRun run = Run({"--pdf", "no/such/sheets.pdf", "--out", "pages", "--count", "3", "--key", "key.csv"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err.toStdString(),
            "kestrune-batch: " + file_messages::UnusableOutput(OutputFileRole::Pdf, "no/such/sheets.pdf", ENOENT) +
                "\n" + usage_messages::SeeHelp() + "\n");
  // The key's own path is usable, yet it must not be left behind either when the PDF is refused.
  EXPECT_EQ(test::Entries(work.path()), QStringList{"pages"});
  EXPECT_TRUE(test::Entries(work.filePath("pages")).isEmpty());
}

}  // namespace
}  // namespace kestrune
