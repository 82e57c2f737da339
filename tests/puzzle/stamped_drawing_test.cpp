// A page drawing stamps each text once and copies it per cell, and composes
// whole pages from the stamps. These tests hold both to the plain way
// of drawing a page: QPainter::drawText once per cell.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <string_view>

#include "puzzle/builtin_pairs.h"
#include "puzzle/font_families.h"
#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "puzzle/puzzle_stamps.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

QImage WhitePage(std::int32_t size, QImage::Format format = kPageFormat) {
  QImage page(size, size, format);
  page.fill(Qt::white);
  return page;
}

// The page as drawn without stamps: every cell's text drawn on its own.
QImage DrawnCellByCell(QImage page, const PuzzleTexts& texts, const PuzzlePlan& puzzle, const QFont& font) {
  QPainter painter(&page);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  const int ascent = QFontMetrics(font, &page).ascent();
  for (std::int32_t row = 0; row < puzzle.layout.rowCount; ++row) {
    for (std::int32_t column = 0; column < puzzle.layout.columnCount; ++column) {
      const CellOrigin origin = puzzle.layout.Origin(row, column);
      painter.drawText(origin.x, origin.y + ascent, puzzle.IsOdd(row, column) ? texts.oddText : texts.baseText);
    }
  }
  return page;
}

// The page a source gives, line by line.
QImage LinesOf(const PageSource& source) {
  QImage page = WhitePage(source.Width());
  for (int y = 0; y < page.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(page.scanLine(y));
    const QRgb* from = source.Line(y, line);
    if (from != line) std::copy_n(from, page.width(), line);
  }
  return page;
}

std::vector<PuzzleTexts> TextsToCompare() {
  std::vector<PuzzleTexts> texts{
      {"ぬめ", "めぬ"},        // several characters
      {"W", "i"},              // different widths
      {"", "x"},               // no ink in most cells
      {"a\u20DD", "e\u20DD"},  // a circle wider than the cell: ink overlaps neighbours
      {"\u20DD", "\u0E33"},    // no advance, ink left of the cell and off the page
      {"\u093F", "\u0BC6"},    // vowel signs: ink more than a line height to the left
  };
  for (const BuiltinPair& pair : kBuiltinPairs) texts.insert(texts.begin(), {pair.baseText, pair.oddText});
  return texts;
}

// Drawing on a white page, and the one-pass composed page, against drawing
// each cell's text, with the stamps known to be in use.
void ExpectDrawnLikeEachCellsText(const PuzzleTexts& texts, const QFont& font, std::int32_t size, std::uint32_t seed) {
  const std::string name =
      texts.baseText.toStdString() + " / " + texts.oddText.toStdString() + " at " + std::to_string(size);
  const PageDrawing drawing(texts, font);
  ASSERT_TRUE(drawing.DrawsOnAnyThread()) << name;
  RandomSource random(seed);
  const PuzzlePlan plan = drawing.Plan(size, size, random);
  ASSERT_GT(plan.layout.CellCount(), 0) << name;
  QImage page = WhitePage(size);
  drawing.Draw(page, plan);
  const QImage expected = DrawnCellByCell(WhitePage(size), texts, plan, font);
  EXPECT_EQ(page, expected) << name;
  EXPECT_EQ(drawing.Compose(size, size, plan), expected) << name;
}

TEST(StampedDrawing, EqualsDrawingEachCellsText) {
  const QFont font = PageFont(96);
  std::uint32_t seed = 11;
  for (const PuzzleTexts& texts : TextsToCompare()) {
    for (const std::int32_t size : {512, 768, 1024}) ExpectDrawnLikeEachCellsText(texts, font, size, seed++);
  }
}

TEST(StampedDrawing, InkTallerThanARowAndAboveThePage) {
  const std::optional<QFont> tall = TallInkFont();
  if (!tall) GTEST_SKIP() << "DejaVu Sans is not installed";
  const QFont& font = *tall;
  const PuzzleTexts texts = TallInkTexts();
  const QImage pageLike(1, 1, kPageFormat);
  const std::optional<PuzzleStamps> stamps = MakePuzzleStamps(texts, font, pageLike);
  ASSERT_TRUE(stamps);
  const int rowHeight =
      ComputeGridLayout(MeasureText(font, texts.baseText, nullptr), MeasureText(font, texts.oddText, nullptr), 512, 512)
          .rowHeight;
  ASSERT_GT(stamps->base.InkRect().height(), rowHeight);
  ASSERT_LT(stamps->odd.InkRect().top(), -GridLayout::kMargin);
  for (const std::int32_t size : {512, 1024}) ExpectDrawnLikeEachCellsText(texts, font, size, 5);
}

TEST(StampedDrawing, LeavesEverythingButTheInkAsItWas) {
  // Text is drawn without a background box, whatever the page holds.
  QImage striped(512, 512, kPageFormat);
  for (int y = 0; y < striped.height(); ++y) {
    for (int x = 0; x < striped.width(); ++x) striped.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
  }
  const QFont font = PageFont(96);
  const PuzzleTexts texts{"ぬ", "め"};
  QImage page = striped;
  ASSERT_TRUE(MakePuzzleStamps(texts, font, page));
  RandomSource random(8);
  const PuzzlePlan puzzle = DrawPuzzleOn(page, texts, random, font);
  EXPECT_EQ(page, DrawnCellByCell(striped, texts, puzzle, font));
}

TEST(StampedDrawing, OverlappingCasesAreRealOnes) {
  const QFont font = PageFont(96);
  const QImage pageLike(1, 1, kPageFormat);
  const QFontMetrics metrics(font, &pageLike);
  for (const QString& text : {QString("a\u20DD"), QString("\u20DD")}) {
    const std::optional<TextStamp> stamp = TextStamp::Render(font, text, pageLike);
    ASSERT_TRUE(stamp);
    const QRect advanceBox(0, 0, metrics.horizontalAdvance(text), metrics.height());
    EXPECT_LT(stamp->InkRect().left(), advanceBox.left()) << text.toStdString();
    EXPECT_GT(stamp->InkRect().width(), metrics.horizontalAdvance(text) + 4) << text.toStdString();
  }
}

// Grey texts are stamped where every pixel is drawn on white, so the stamps
// give drawText's blend; where grey inks of two cells meet, or glyphs are
// drawn as outlines, the page is drawn text by text. Either way the page,
// composed or as row strips, is drawText's.
TEST(StampedDrawing, GreyPagesAreDrawTextsInEveryFontAndSize) {
  const QString acutes(10, u'\u0301');
  const struct {
    PuzzleTexts texts;
    bool greyMeetsInIpa;
    bool greyMeetsInDejaVu;
  } cases[] = {
      {{"ぬ", "め"}, false, false},
      {{":", ";"}, false, false},
      {{"露", "霧"}, false, false},
      {{"WW", "iii"}, false, false},
      {{"a" + acutes, "e" + acutes}, true, true},  // marks up into the ink of the row above
      // Low lines much wider than a cell: IPA's are whole black pixels, and
      // black on black is the same however it is drawn.
      {{QString(3, u'\u0332'), QString(3, u'\u0333')}, false, true},
  };
  std::uint32_t seed = 21;
  for (const char* family : {"IPAMincho", "IPAGothic", "DejaVu Sans"}) {
    ASSERT_TRUE(IsFontFamilyResolved(family)) << family << " is not installed";
    const bool ipa = std::string_view(family).starts_with("IPA");
    for (const int pixels : {11, 24, 64, 65, 97}) {
      const QFont font = PageFont(PageFontChoice{family, pixels}, 96);
      for (const auto& row : cases) {
        const std::string name = std::string(family) + " " + std::to_string(pixels) + " px, " +
                                 row.texts.baseText.toStdString() + " / " + row.texts.oddText.toStdString();
        const PageDrawing drawing(row.texts, font);
        const bool meets = ipa ? row.greyMeetsInIpa : row.greyMeetsInDejaVu;
        EXPECT_EQ(drawing.DrawsOnAnyThread(), !meets && pixels <= 64) << name;
        for (const std::int32_t size : {512, 1024}) {
          RandomSource random(seed++);
          const PuzzlePlan plan = drawing.Plan(size, size, random);
          const QImage expected = DrawnCellByCell(WhitePage(size), row.texts, plan, font);
          EXPECT_EQ(drawing.Compose(size, size, plan), expected) << name << " at " << size;
          EXPECT_EQ(LinesOf(*drawing.Source(size, size, plan)), expected) << name << " at " << size;
        }
      }
    }
  }
}

TEST(StampedDrawing, TextStampsCannotCopyIsDrawnCellByCell) {
  const QFont smooth = SmoothPageFont();
  const struct {
    const char* name;
    QFont font;
    QImage::Format format;
  } cases[] = {
      {"anti-aliased text", smooth, kPageFormat},
      {"a 24-bit page", PageFont(96), QImage::Format_RGB888},
  };
  const PuzzleTexts texts{"a\u20DD", "e\u20DD"};
  for (const auto& row : cases) {
    QImage page = WhitePage(512, row.format);
    ASSERT_FALSE(MakePuzzleStamps(texts, row.font, page)) << row.name;
    RandomSource random(3);
    const PuzzlePlan puzzle = DrawPuzzleOn(page, texts, random, row.font);
    EXPECT_EQ(page, DrawnCellByCell(WhitePage(512, row.format), texts, puzzle, row.font)) << row.name;
  }
  // A whole page composed without stamps is drawn with the font on white.
  const PageDrawing drawing(texts, smooth);
  EXPECT_FALSE(drawing.DrawsOnAnyThread());
  RandomSource random(4);
  const PuzzlePlan plan = drawing.Plan(512, 512, random);
  EXPECT_EQ(drawing.Compose(512, 512, plan), DrawnCellByCell(WhitePage(512), texts, plan, smooth));
}

}  // namespace
}  // namespace kestrune
