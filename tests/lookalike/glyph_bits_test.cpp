// A glyph's bits against the same text drawn here with QPainter::drawText at
// a cell origin, the way a page cell draws it.
#include "lookalike/glyph_bits.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "puzzle/page_font.h"
#include "puzzle/page_raster.h"
#include "support/images.h"

namespace kestrune {
namespace {

using test::DrawnAtCellOrigin;
using test::kDrawnOrigin;

// Throws, failing the test, when the text has no bits.
GlyphBits Drawn(const QFont& font, const QString& text) { return GlyphBits::Draw(font, text).value(); }

TEST(GlyphBits, HoldEveryPixelADrawnCellHas) {
  const QFont font = PageFont(96);
  // Kana, kanji, latin, several characters, nothing, and a mark whose ink
  // lies left of the cell origin: all within the room drawn around it.
  for (const QString text : {"ぬ", "霧", "I", ";", "ぬめ", "", "\u20DD"}) {
    const std::string name = text.toStdString();
    const QImage drawn = DrawnAtCellOrigin(font, text);
    const GlyphBits glyph = Drawn(font, text);
    EXPECT_EQ(glyph.Advance(), QFontMetrics(font, &drawn).horizontalAdvance(text)) << name;
    EXPECT_EQ(glyph.InkPixels(), test::BlackPixels(drawn)) << name;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        ASSERT_EQ(glyph.IsInk(QPoint(x, y) - kDrawnOrigin), drawn.pixel(x, y) == kBlack)
            << name << " at " << x << ", " << y;
      }
    }
    EXPECT_EQ(glyph.InkRect().isEmpty(), text.isEmpty()) << name;
  }
  EXPECT_LT(Drawn(font, "\u20DD").InkRect().left(), 0);
}

TEST(GlyphBits, DifferingPixelsAreThoseOfTheDrawnTexts) {
  const QFont font = PageFont(96);
  const struct {
    QString one;
    QString other;
    int differing;  // where known by count
  } cases[] = {
      {"ぬ", "め", 27}, {"I", "1", 6},  {"露", "霧", 80},    {"ば", "ぱ", -1}, {"I", "霧", -1},  // different widths
      {"ぬ", "ぬ", 0},  {"ぬ", "", -1}, {"\u20DD", "o", -1},
  };
  for (const auto& row : cases) {
    const std::string name = row.one.toStdString() + "/" + row.other.toStdString();
    const int expected =
        test::PixelsDifferingBetween(DrawnAtCellOrigin(font, row.one), DrawnAtCellOrigin(font, row.other));
    if (row.differing >= 0) {
      EXPECT_EQ(expected, row.differing) << name;
    }
    EXPECT_EQ(DifferingPixels(Drawn(font, row.one), Drawn(font, row.other)), expected) << name;
    EXPECT_EQ(DifferingPixels(Drawn(font, row.other), Drawn(font, row.one)), expected) << name;
  }
  EXPECT_LT(DifferingPixels(Drawn(font, "ば"), Drawn(font, "ぱ")),
            DifferingPixels(Drawn(font, "ぬ"), Drawn(font, "め")));
}

TEST(GlyphBits, PackLaysTheFrameOutRowByRow) {
  const GlyphBits glyph = Drawn(PageFont(96), "ぬ");
  const QRect ink = glyph.InkRect();
  const QRect frames[] = {
      ink,
      ink.adjusted(-3, -2, 5, 1),                   // wider than the ink: blank around it
      ink.adjusted(2, 3, -4, -1),                   // inside the ink: the rest left out
      QRect(ink.left() - 9, ink.top() + 1, 70, 3),  // rows longer than a word
      QRect(100, 100, 4, 4),                        // away from the ink
  };
  for (const QRect& frame : frames) {
    const std::size_t words = GlyphBits::WordsFor(frame);
    ASSERT_EQ(words, (static_cast<std::size_t>(frame.width() * frame.height()) + 63) / 64);
    std::vector<std::uint64_t> packed(words, ~std::uint64_t{0});
    glyph.Pack(frame, packed);
    int set = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const auto bit = static_cast<std::size_t>(y * frame.width() + x);
        const bool isSet = (packed[bit / 64] >> (bit % 64) & 1u) != 0;
        ASSERT_EQ(isSet, glyph.IsInk(frame.topLeft() + QPoint(x, y))) << x << ", " << y;
        set += isSet ? 1 : 0;
      }
    }
    // Nothing set past the frame's last pixel.
    int total = 0;
    for (const std::uint64_t word : packed) total += std::popcount(word);
    EXPECT_EQ(total, set);
  }
  EXPECT_EQ(GlyphBits::WordsFor(QRect()), 0u);
}

TEST(GlyphBits, OwnGlyphsOnly) {
  const QFont font = PageFont(96);
  const struct {
    char32_t character;
    bool own;
    const char* what;
  } cases[] = {
      {U'A', true, "latin"},
      {U'ぬ', true, "hiragana"},
      {U'露', true, "kanji"},
      {U'\u3000', true, "ideographic space: in the font, if without ink"},
      {U'\uE000', false, "private use: not in the font"},
      {U'\U0001F600', false, "emoji: in another font, and fonts are not merged"},
      {U'\u0378', false, "unassigned"},
      {U'\u0001', false, "control"},
      {U'\u200B', false, "format"},
  };
  for (const auto& row : cases) EXPECT_EQ(HasOwnGlyph(font, row.character), row.own) << row.what;

  // The unassigned and control code points are real cases: the font draws
  // boxes naming them, ink that would pass for a glyph.
  for (const char32_t boxed : {U'\u0378', U'\u0001'}) {
    EXPECT_GT(Drawn(font, QString::fromUcs4(&boxed, 1)).InkPixels(), 20) << static_cast<unsigned>(boxed);
  }
}

}  // namespace
}  // namespace kestrune
