// Pages of any shape, in any installed font and size, against drawing their
// arithmetic here: the margins, the cell from the measured texts, each
// cell's text drawn on its own; and their JPEG bytes against cjpeg's at any
// quality, whichever way the encoder takes.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "jpeg/page_encoding.h"
#include "jpeg/square_memo.h"
#include "puzzle/font_families.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "support/cjpeg.h"
#include "support/fonts.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

// A type of the test's own, so that the expected grid is not built with the layout code it is
// compared with.
struct Expected {
  int cellWidth;
  int rowHeight;
  int columns;
  int rows;
};

// The grid as the page's arithmetic has it, from the texts measured here.
Expected GridOf(const QFont& font, const PuzzleTexts& texts, int width, int height) {
  // Metrics taken for an image follow that image's resolution, as drawing on a page does; one
  // pixel is enough for that.
  QImage probe(1, 1, QImage::Format_RGB32);
  const QFontMetrics metrics(font, &probe);
  const int textWidth = std::max(metrics.horizontalAdvance(texts.baseText), metrics.horizontalAdvance(texts.oddText));
  const int cellWidth = textWidth + 4;
  // Integer division drops the half: a height of 15 gives 45 / 2 = 22.
  const int rowHeight = metrics.height() * 3 / 2;
  // The 8 is a margin of 4 on both sides, and a cell that would not fit whole is dropped: with
  // cells 20 wide, a width of 333 gives 325 / 20 = 16 columns.
  return {cellWidth, rowHeight, (width - 8) / cellWidth, (height - 8) / rowHeight};
}

// A white page with each cell's text drawn on its own where the arithmetic puts it.
QImage DrawnHere(const QFont& font, const PuzzleTexts& texts, int width, int height, std::uint32_t odd) {
  const Expected grid = GridOf(font, texts, width, height);
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.setFont(font);
  painter.setPen(Qt::black);
  // drawText takes the baseline, not the top of the text, so the ascent is added to each cell's
  // top.
  const int ascent = QFontMetrics(font, &page).ascent();
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      // Cells are numbered row by row from 0, as the plan's oddIndex counts them.
      const bool isOdd = static_cast<std::uint32_t>(row * grid.columns + column) == odd;
      painter.drawText(4 + column * grid.cellWidth, 4 + row * grid.rowHeight + ascent,
                       isOdd ? texts.oddText : texts.baseText);
    }
  }
  return page;
}

// Encodes with a memo that starts out empty on each call, so no result can lean on squares from an
// earlier page. The way taken is reported through the pointer; a mostSquares of 0 is expected to
// give lines and SIZE_MAX to give squares.
QByteArray Encoded(const PageSource& page, std::size_t mostSquares, int quality, jpeg::Way* way) {
  std::unique_ptr<jpeg::SquareMemo> memo;
  JpegBuffer out;
  *way = jpeg::EncodePage(page, mostSquares, memo, out, quality);
  return {reinterpret_cast<const char*>(out.Data()), static_cast<qsizetype>(out.Size())};
}

// The JPEG test below picks its pages by index, so a new row belongs at the end. The grey flag
// both selects the font, Mincho instead of PageFont, and says whether the drawn page must contain
// grey pixels.
const struct PageCase {
  const char* name;
  int width;
  int height;
  bool grey;
} kPages[] = {
    {"smallest", 64, 64, false},
    {"phone", 1080, 1920, false},
    {"television", 1920, 1080, false},
    {"sides off the squares", 333, 97, false},
    {"a strip at the largest side", 8192, 64, false},
    {"grey, printed font", 1024, 1024, true},
    {"grey, off the squares", 250, 130, true},
};

TEST(PageShapes, EveryShapeIsItsArithmeticDrawnCellByCell) {
  const PuzzleTexts texts{"ぬ", "め"};
  std::uint32_t seed = 5;
  for (const PageCase& shape : kPages) {
    SCOPED_TRACE(shape.name);
    const QFont font = shape.grey ? test::Mincho(24) : PageFont(96);
    const PageDrawing drawing(texts, font);
    EXPECT_TRUE(drawing.DrawsOnAnyThread());
    RandomSource random(seed++);
    const PuzzlePlan plan = drawing.Plan(shape.width, shape.height, random);
    // Comparing the four numbers first tells a wrong layout from wrong drawing, which the
    // comparison of whole pages could not.
    const Expected grid = GridOf(font, texts, shape.width, shape.height);
    EXPECT_EQ(plan.layout.cellWidth, grid.cellWidth);
    EXPECT_EQ(plan.layout.rowHeight, grid.rowHeight);
    EXPECT_EQ(plan.layout.columnCount, grid.columns);
    EXPECT_EQ(plan.layout.rowCount, grid.rows);
    // Without cells both pages would be plain white and their equality would prove nothing.
    ASSERT_GT(plan.layout.CellCount(), 0);
    const QImage page = drawing.Compose(shape.width, shape.height, plan);
    EXPECT_EQ(page, DrawnHere(font, texts, shape.width, shape.height, plan.oddIndex));
    // Shows that the fonts really cover both kinds of page, with grey pixels and without.
    EXPECT_EQ(test::HasGrey(page), shape.grey);
  }
}

// A larger glyph size makes larger cells, in Unifont too, which stays black and white.
TEST(PageShapes, TheGlyphSizeSetsTheCell) {
  const PuzzleTexts texts{"露", "霧"};
  // The two ends of the allowed range and two sizes between them.
  for (const int pixels : {kSmallestGlyphSize, 24, 100, kLargestGlyphSize}) {
    SCOPED_TRACE(pixels);
    const QFont font = PageFont(PageFontChoice{{}, pixels}, 96);
    // QFontInfo describes the font actually matched, not the one asked for, so a size replaced by
    // the font system is noticed here.
    EXPECT_EQ(QFontInfo(font).pixelSize(), pixels);
    const PageDrawing drawing(texts, font);
    RandomSource random(9);
    const PuzzlePlan plan = drawing.Plan(1920, 1080, random);
    const Expected grid = GridOf(font, texts, 1920, 1080);
    EXPECT_EQ(plan.layout.columnCount, grid.columns);
    EXPECT_EQ(plan.layout.rowCount, grid.rows);
    const QImage page = drawing.Compose(1920, 1080, plan);
    EXPECT_EQ(page, DrawnHere(font, texts, 1920, 1080, plan.oddIndex));
    EXPECT_FALSE(test::HasGrey(page));
  }
}

TEST(PageShapes, JpegBytesAreCjpegsAtEveryQualityAndShape) {
  const PuzzleTexts texts{"ぬ", "め"};
  const struct {
    const PageCase& page;
    int quality;
  } cases[] = {
      {kPages[0], kLowestJpegQuality},  {kPages[1], 85}, {kPages[3], 50},
      {kPages[5], kHighestJpegQuality}, {kPages[5], 85}, {kPages[6], 30},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.page.name) + " at quality " + std::to_string(row.quality));
    const PageDrawing drawing(texts, row.page.grey ? test::Mincho(24) : PageFont(96));
    RandomSource random(77);
    const PuzzlePlan plan = drawing.Plan(row.page.width, row.page.height, random);
    const QImage raster = drawing.Compose(row.page.width, row.page.height, plan);
    // The oracle gets the finished raster while the encoder gets a PageSource. Both come from one
    // plan, so they must hold the same pixels.
    const QByteArray oracle = test::CjpegBytes(raster, row.quality);
    ASSERT_FALSE(oracle.isEmpty()) << "cjpeg (libjpeg-turbo-progs) failed or is missing";
    const std::unique_ptr<PageSource> source = drawing.Source(row.page.width, row.page.height, plan);
    // Starts as the way not expected first, so the check for kLines passes only if EncodePage has
    // set it. The second call has to change it back in the same manner.
    jpeg::Way way = jpeg::Way::kSquareMemo;
    EXPECT_EQ(Encoded(*source, 0, row.quality, &way), oracle) << "by lines";
    EXPECT_EQ(way, jpeg::Way::kLines);
    // Squares cut short by the page's edges too.
    EXPECT_EQ(Encoded(*source, SIZE_MAX, row.quality, &way), oracle) << "by squares";
    EXPECT_EQ(way, jpeg::Way::kSquareMemo);
    // Here the encoder is not told which way to take; the bytes must be the same whichever it
    // picks.
    JpegEncoder encoder(row.quality);
    encoder.Encode(*source);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())), oracle)
        << "the encoder";
  }
}

// An encoder keeps what it learnt for the next page; the memo of one
// quality must not make the squares of another.
TEST(PageShapes, AnEncoderOfOneQualityKeepsToIt) {
  const QImage page = DrawnTestPage(512, 3);
  // Quality 40 goes first, so squares it left behind in anything shared would show as wrong bytes
  // at 85. In the second round the same encoder meets a page it has already seen.
  for (const int quality : {40, 85}) {
    JpegEncoder encoder(quality);
    for (int time = 0; time < 2; ++time) {
      encoder.Encode(RasterPage(page));
      EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(encoder.Data()), static_cast<qsizetype>(encoder.Size())),
                test::CjpegBytes(page, quality))
          << quality << ", page " << time;
    }
  }
}

}  // namespace
}  // namespace kestrune
