// Glyphs of a font drawn in grey, as levels of ink, against the same texts
// drawn here with QPainter::drawText at a cell origin; and the ranking by the
// ink they differ in, which for black and white glyphs is today's pixels.
#include "lookalike/glyph_levels.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <cmath>

#include "lookalike/character_sets.h"
#include "lookalike/pair_ranking.h"
#include "puzzle/font_families.h"
#include "puzzle/page_font.h"
#include "support/fonts.h"
#include "support/images.h"

namespace kestrune {
namespace {

using test::DrawnAtCellOrigin;
using test::kDrawnOrigin;

// value() throws when Draw yields nothing, so a text that cannot be drawn fails the test instead
// of being compared as blank.
GlyphLevels Drawn(const QFont& font, const QString& text) { return GlyphLevels::Draw(font, text).value(); }

// The ink of a drawn image, pixel by pixel.
int InkAt(const QImage& drawn, int x, int y) { return 255 - qGray(drawn.pixel(x, y)); }

// The texts include one with no ink and one whose ink lies left of the origin, so both an empty
// glyph and negative cell positions are covered.
TEST(GlyphLevels, HoldTheInkOfEveryPixelADrawnCellHas) {
  const QFont font = test::Mincho();
  for (const QString text : {"ぬ", "霧", "I", "ぬめ", "", "\u20DD"}) {
    const std::string name = text.toStdString();
    const QImage drawn = DrawnAtCellOrigin(font, text, 4 * kDrawnOrigin.x());
    const GlyphLevels glyph = Drawn(font, text);
    EXPECT_EQ(glyph.Advance(), QFontMetrics(font, &drawn).horizontalAdvance(text)) << name;
    // Turns true at the first pixel that is neither blank nor full ink. Without this check the
    // test would also pass on a font drawn in pure black and white, where levels say no more than
    // bits.
    bool grey = false;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const int ink = InkAt(drawn, x, y);
        grey = grey || (ink != 0 && ink != 255);
        // Taking the origin away turns image positions into cell positions, so pixels left of or
        // above the origin are asked for with negative coordinates.
        ASSERT_EQ(glyph.Level(QPoint(x, y) - kDrawnOrigin), ink) << name << " at " << x << ", " << y;
      }
    }
    EXPECT_EQ(grey, !text.isEmpty()) << name << ": the font is drawn in grey";
    EXPECT_EQ(glyph.HasInk(), !text.isEmpty()) << name;
  }
}

TEST(GlyphLevels, DifferingInkIsTheSumOfInkDifferencesInWholePixels) {
  const struct {
    QFont font;
    const char* one;
    const char* other;
    int known;  // -1 where not known by count
  } cases[] = {
      // Black and white: the differing pixels of today's figures.
      {PageFont(96), "ぬ", "め", 27},   {PageFont(96), "I", "1", 6},      {PageFont(96), "露", "霧", 80},
      {test::Mincho(), "ぬ", "め", -1}, {test::Mincho(), "ば", "ぱ", -1}, {test::Mincho(), "ぬ", "ぬ", 0},
      {test::Mincho(), "I", "", -1},
  };
  for (const auto& row : cases) {
    const std::string name = std::string(row.one) + "/" + row.other;
    const QImage a = DrawnAtCellOrigin(row.font, row.one, 4 * kDrawnOrigin.x());
    const QImage b = DrawnAtCellOrigin(row.font, row.other, 4 * kDrawnOrigin.x());
    // Differences are added as raw levels and divided only once at the end. Three pixels that
    // differ by 100 each give 300 / 255, which rounds to 1, while rounding each pixel by itself
    // would give 0.
    long sum = 0;
    // One set of bounds serves both images, so the two must be drawn at the same size.
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) sum += std::abs(InkAt(a, x, y) - InkAt(b, x, y));
    }
    // For black and white glyphs each differing pixel adds 255, so ぬ and め give 27 * 255 / 255 =
    // 27, the plain pixel count.
    const int expected = static_cast<int>(std::lround(static_cast<double>(sum) / 255));
    // Checks the reference sum itself against a known count before DifferingInk is held to it.
    if (row.known >= 0) {
      EXPECT_EQ(expected, row.known) << name;
    }
    EXPECT_EQ(DifferingInk(Drawn(row.font, row.one), Drawn(row.font, row.other)), expected) << name;
    // The measure must not depend on which glyph comes first.
    EXPECT_EQ(DifferingInk(Drawn(row.font, row.other), Drawn(row.font, row.one)), expected) << name;
  }
}

TEST(GlyphLevels, TheRankingOfAFontInBlackAndWhiteIsTodays) {
  const QFont font = PageFont(96);
  const std::vector<char32_t> hiragana = CharacterSetNamed("hiragana")->Characters();
  // Two routes over the same characters must agree in pairs, figures and order, ties included.
  EXPECT_EQ(RankCharacters(font, hiragana).Closest(200), PairRanking(DrawCharacters(font, hiragana)).Closest(200));
}

TEST(GlyphLevels, AFontInGreyIsRankedByTheInkItsPairsDifferIn) {
  const QFont font = test::Mincho();
  const std::vector<char32_t> hiragana = CharacterSetNamed("hiragana")->Characters();
  const std::vector<LookAlikePair> closest = RankCharacters(font, hiragana).Closest(30);
  ASSERT_EQ(closest.size(), 30u);
  // Each pair is drawn again and measured alone, so the figure kept in the ranking is checked
  // against DifferingInk rather than against itself.
  for (std::size_t i = 0; i < closest.size(); ++i) {
    const LookAlikePair& pair = closest[i];
    const GlyphLevels base = Drawn(font, QString::fromUcs4(&pair.base, 1));
    const GlyphLevels odd = Drawn(font, QString::fromUcs4(&pair.odd, 1));
    EXPECT_EQ(base.Advance(), odd.Advance());
    EXPECT_EQ(pair.differingPixels, DifferingInk(base, odd)) << i;
    EXPECT_GT(pair.differingPixels, 0);
    // The first pair has none before it. Equal neighbours are allowed, since different pairs can
    // differ by the same amount.
    if (i > 0) {
      EXPECT_LE(closest[i - 1].differingPixels, pair.differingPixels);
    }
  }
  // The voiced marks, the closest pairs in any font.
  EXPECT_EQ(closest.front().odd, closest.front().base + 1);
}

}  // namespace
}  // namespace kestrune
