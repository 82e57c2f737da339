/*
 * Draws whole pages and checks their pixels. WhitePage clears a reused bitmap, DrawPuzzleOn draws
 * a pair of texts on it and returns the plan, and the plan's layout then tells where to cut out
 * each cell and how large to render the one it is compared with. Other tests cover what a page
 * holds for unusual texts, how many random draws it takes, and the rule for the font's pixel size.
 */
#include "puzzle/page_drawing.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <set>

#include "puzzle/builtin_pairs.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

using test::IsAllWhite;

std::vector<PuzzleTexts> BuiltInPairs() {
  std::vector<PuzzleTexts> pairs;
  for (const BuiltinPair& pair : kBuiltinPairs) pairs.push_back(pair.Texts());
  return pairs;
}

// A straightforward rendering of one cell: the text at the cell's top-left on white.
QImage RenderCell(const QString& text, const GridLayout& layout, const QFont& font) {
  // The format has to be that of the pages, because QImages of different formats do not compare
  // equal.
  QImage cell(layout.cellWidth, layout.rowHeight, kPageFormat);
  cell.fill(Qt::white);
  QPainter painter(&cell);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(0, QFontMetrics(font, &cell).ascent(), text);
  return cell;
}

QImage CellOf(const QImage& page, const GridLayout& layout, std::int32_t row, std::int32_t column) {
  const CellOrigin origin = layout.Origin(row, column);
  return page.copy(origin.x, origin.y, layout.cellWidth, layout.rowHeight);
}

// Each test gets a fresh fixture, and with it a bitmap of its own. Within a test the bitmap is
// handed to WhitePage again and again, so traces of an earlier page would show up in the next.
class PuzzlePageTest : public testing::Test {
 protected:
  QFont font = PageFont(96);
  QImage pageBitmap;
};

TEST_F(PuzzlePageTest, ResetGivesAWhitePageOfTheSizeAndNoTraceOfTheLastOne) {
  QImage large = WhitePage(pageBitmap, 1024, 1024);
  RandomSource random(1);
  DrawPuzzleOn(large, BuiltInPairs()[0], random, font);
  // If nothing had been drawn, the white page below would not show that anything was cleared.
  ASSERT_FALSE(IsAllWhite(large));

  const QImage small = WhitePage(pageBitmap, 512, 512);
  EXPECT_EQ(small.size(), QSize(512, 512));
  // The bitmap itself must have taken the new size, not only the image returned.
  EXPECT_EQ(pageBitmap.size(), QSize(512, 512));
  EXPECT_TRUE(IsAllWhite(small));
}

TEST_F(PuzzlePageTest, BuiltInGlyphsAreRealGlyphsOfThePageFont) {
  const QFontMetrics metrics(font);
  std::set<QRgb> seen;
  for (const PuzzleTexts& pair : BuiltInPairs()) {
    for (const QString& text : {pair.baseText, pair.oddText}) {
      // Looks at the first code point only, which is the whole text for a pair of single
      // characters.
      EXPECT_TRUE(metrics.inFontUcs4(text.toUcs4().front())) << text.toStdString();
    }
    const GridLayout layout = ComputeGridLayout(MeasureText(font, pair.baseText, nullptr),
                                                MeasureText(font, pair.oddText, nullptr), 512, 512);
    const QImage base = RenderCell(pair.baseText, layout, font);
    const QImage odd = RenderCell(pair.oddText, layout, font);
    EXPECT_FALSE(IsAllWhite(base)) << pair.baseText.toStdString();
    // Two missing glyphs would often be drawn as the same box, and a pair that looks alike has no
    // odd cell to find.
    EXPECT_NE(base, odd) << pair.baseText.toStdString() << " draws like " << pair.oddText.toStdString();
  }
}

TEST_F(PuzzlePageTest, EveryCellHoldsTheBaseTextButExactlyTheOddOne) {
  const std::int32_t sizes[] = {512, 768, 1024};
  std::uint32_t seed = 2026;
  for (const PuzzleTexts& pair : BuiltInPairs()) {
    for (const std::int32_t size : sizes) {
      QImage page = WhitePage(pageBitmap, size, size);
      // The seed moves on with each page, so the odd cell is not tied to one draw.
      RandomSource random(seed++);
      const PuzzlePlan puzzle = DrawPuzzleOn(page, pair, random, font);
      const GridLayout& layout = puzzle.layout;
      // An empty grid would skip the loops below and leave no cell compared.
      ASSERT_GT(layout.CellCount(), 0);
      const QImage base = RenderCell(pair.baseText, layout, font);
      const QImage odd = RenderCell(pair.oddText, layout, font);
      int oddCells = 0;
      for (std::int32_t row = 0; row < layout.rowCount; ++row) {
        for (std::int32_t column = 0; column < layout.columnCount; ++column) {
          const QImage cell = CellOf(page, layout, row, column);
          if (puzzle.IsOdd(row, column)) {
            EXPECT_EQ(cell, odd);
            // Counted as well as compared: the plan must call exactly one cell odd, or a page of
            // base texts alone could pass.
            ++oddCells;
          } else if (cell != base) {
            // Reported by position, since unequal images would not tell which cell is wrong.
            ADD_FAILURE() << pair.baseText.toStdString() << " cell " << row << "," << column;
          }
        }
      }
      EXPECT_EQ(oddCells, 1) << pair.baseText.toStdString() << " at " << size;

      // Top and left margins and whatever the grid leaves at the right and bottom stay white.
      const int gridRight = GridLayout::kMargin + layout.columnCount * layout.cellWidth;
      // With cells of 20 by 24 in 25 columns and 21 rows the grid ends at 4 + 500 = 504 and 4 +
      // 504 = 508, leaving strips of 8 and 4 on a page of 512.
      const int gridBottom = GridLayout::kMargin + layout.rowCount * layout.rowHeight;
      EXPECT_TRUE(IsAllWhite(page.copy(0, 0, size, GridLayout::kMargin)));
      EXPECT_TRUE(IsAllWhite(page.copy(0, 0, GridLayout::kMargin, size)));
      EXPECT_TRUE(IsAllWhite(page.copy(gridRight, 0, size - gridRight, size)));
      EXPECT_TRUE(IsAllWhite(page.copy(0, gridBottom, size, size - gridBottom)));
    }
  }
}

TEST_F(PuzzlePageTest, PageHoldsOnlyPureBlackAndPureWhite) {
  for (const PuzzleTexts& pair : BuiltInPairs()) {
    QImage page = WhitePage(pageBitmap, 512, 512);
    RandomSource random(9);
    DrawPuzzleOn(page, pair, random, font);
    std::set<QRgb> colours;
    for (int y = 0; y < page.height(); ++y) {
      for (int x = 0; x < page.width(); ++x) colours.insert(page.pixel(x, y));
    }
    // Equality of the sets asks for both colours: smoothed glyph edges would add greys, and a
    // blank page would lack black.
    EXPECT_EQ(colours, (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})) << pair.baseText.toStdString();
  }
}

TEST_F(PuzzlePageTest, CustomTextsAreDrawnAsTheyAre) {
  const struct {
    const char* name;
    PuzzleTexts texts;
    bool expectWhitePage;
  } cases[] = {
      {"several characters", {"ぬぬ", "ぬめ"}, false},
      {"equal texts give no visible odd cell", {"ぬ", "ぬ"}, false},
      {"empty pair gives a page of empty cells", {"", ""}, true},
      {"text wider than the page", {QString(100, u'W'), "x"}, true},
  };
  // White pages arise in two ways here: empty texts still make cells but put nothing in them,
  // while 100 wide letters leave no room for a single column.
  for (const auto& row : cases) {
    QImage page = WhitePage(pageBitmap, 512, 512);
    RandomSource random(5);
    const PuzzlePlan puzzle = DrawPuzzleOn(page, row.texts, random, font);
    EXPECT_EQ(IsAllWhite(page), row.expectWhitePage) << row.name;
    // One draw, whatever the grid.
    RandomSource reference(5);
    // The bound must be the plan's own cell count, 0 included, for the two generators to be asked
    // the same thing.
    reference.Draw(static_cast<std::uint32_t>(puzzle.layout.CellCount()));
    EXPECT_EQ(random.State(), reference.State()) << row.name;
  }
}

TEST(PageFont, SizeRule) {
  const struct {
    bool terminal;
    int dpi;
    int pixels;
  } cases[] = {
      {true, 96, 15},   {true, 120, 18},  {true, 144, 22},  {false, 96, 16},
      {false, 120, 16}, {false, 144, 32}, {false, 192, 32}, {false, 72, 16},
  };
  // With terminal set, the size grows with the dpi at each step listed. Without it the sizes are
  // 16 or 32 only: the change comes between 120 and 144, and 72 dpi does not go below 16.
  for (const auto& row : cases) {
    EXPECT_EQ(PageFontPixelSize(row.terminal, row.dpi), row.pixels) << row.terminal << " " << row.dpi;
  }
}

}  // namespace
}  // namespace kestrune
