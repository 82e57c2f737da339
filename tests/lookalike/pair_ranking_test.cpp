// The ranking against pairs worked out here from texts drawn with
// QPainter::drawText, pixel by pixel.
#include "lookalike/pair_ranking.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>
#include <string>
#include <string_view>

#include "lookalike/character_sets.h"
#include "lookalike/drawn_characters.h"
#include "puzzle/page_font.h"
#include "support/images.h"

namespace kestrune {
namespace {

// Qt strings are UTF-16, so a code point above U+FFFF becomes two units here; the 1 in the call
// counts code points.
QString Text(char32_t code) { return QString::fromUcs4(&code, 1); }

std::string Name(const LookAlikePair& pair) {
  return (Text(pair.base) + u'/' + Text(pair.odd)).toStdString() + " " + std::to_string(pair.differingPixels);
}

std::vector<char32_t> Codes(const std::u32string& characters) { return {characters.begin(), characters.end()}; }

// Every pair of characters as wide as each other whose drawings differ, in
// ranking order, by comparing the drawn pictures.
std::vector<LookAlikePair> RankedByDrawing(const QFont& font, const std::vector<char32_t>& characters) {
  std::vector<QImage> drawn;
  std::vector<int> advances;
  for (const char32_t code : characters) {
    drawn.push_back(test::DrawnAtCellOrigin(font, Text(code)));
    // Measured against the picture just drawn, so the advance is taken at that image's resolution
    // and fits its pixels.
    advances.push_back(QFontMetrics(font, &drawn.back()).horizontalAdvance(Text(code)));
  }
  std::vector<LookAlikePair> pairs;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    // Starting after i visits each unordered pair once and never pairs a position with itself.
    for (std::size_t j = i + 1; j < characters.size(); ++j) {
      if (advances[i] != advances[j]) continue;
      const int differing = test::PixelsDifferingBetween(drawn[i], drawn[j]);
      // Characters drawn with the same pixels, such as Latin and Greek A, leave no odd one to
      // find.
      if (differing == 0) continue;
      // The smaller code point becomes the base whatever the input order: め before ぬ still gives
      // base ぬ, U+306C, and odd め, U+3081.
      pairs.push_back({std::min(characters[i], characters[j]), std::max(characters[i], characters[j]), differing});
    }
  }
  // Equal distances fall back to the code points. With no character listed twice no two pairs
  // compare equal, so even an unstable sort has one possible result, which the exact comparisons
  // below rely on.
  std::ranges::sort(pairs, [](const LookAlikePair& a, const LookAlikePair& b) {
    return std::tie(a.differingPixels, a.base, a.odd) < std::tie(b.differingPixels, b.base, b.odd);
  });
  return pairs;
}

PairRanking RankingOf(const QFont& font, const std::vector<char32_t>& characters) {
  return PairRanking(DrawCharacters(font, characters));
}

// The smaller code point has to be passed as base, since RankedByDrawing stores pairs that way
// round; swapped arguments give nullptr. The pointer aims into the vector and lasts as long as
// that is unchanged.
const LookAlikePair* Find(const std::vector<LookAlikePair>& pairs, char32_t base, char32_t odd) {
  const auto found =
      std::ranges::find_if(pairs, [&](const LookAlikePair& p) { return p.base == base && p.odd == odd; });
  return found == pairs.end() ? nullptr : &*found;
}

// Kana and kanji a cell wide, latin half as wide, with ties at several
// distances and characters in no particular order.
const std::u32string kMixed = U"ぬめばぱはほるろわね大太犬玉王露霧I1l|i:;,.8BhnCO";

TEST(PairRanking, RanksAsTheDrawnTextsDiffer) {
  const QFont font = PageFont(96);
  const std::vector<char32_t> characters = Codes(kMixed);
  const std::vector<LookAlikePair> expected = RankedByDrawing(font, characters);
  const PairRanking ranking = RankingOf(font, characters);
  // Asking for five more than exist must return the full list and no filler.
  ASSERT_EQ(ranking.Closest(expected.size() + 5), expected);

  const LookAlikePair* nuMe = Find(expected, U'ぬ', U'め');
  const LookAlikePair* baPa = Find(expected, U'ば', U'ぱ');
  ASSERT_NE(nuMe, nullptr);
  ASSERT_NE(baPa, nullptr);
  EXPECT_EQ(nuMe->differingPixels, 27);
  // Both pointers aim into the same vector, so subtracting its start turns them into ranks: ば/ぱ
  // must come before ぬ/め.
  EXPECT_LT(baPa - expected.data(), nuMe - expected.data());
  EXPECT_LT(baPa->differingPixels, nuMe->differingPixels);
  EXPECT_EQ(Find(expected, U'I', U'ぬ'), nullptr);  // widths differ
}

TEST(PairRanking, ClosestAndWhereAreCutsOfTheRanking) {
  const QFont font = PageFont(96);
  const std::vector<char32_t> characters = Codes(kMixed);
  const std::vector<LookAlikePair> all = RankedByDrawing(font, characters);
  const PairRanking ranking = RankingOf(font, characters);
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, all.size() - 1, all.size()}) {
    EXPECT_EQ(ranking.Closest(count), std::vector(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count)))
        << count;
  }
  const struct {
    std::int32_t fewest;
    std::int32_t most;
  } bounds[] = {{1, 9}, {10, 19}, {20, 30}, {0, 3}, {27, 27}, {5, 4}, {1, 1000}};
  // 5 to 4 admits nothing and must give an empty list, 27 to 27 keeps a single distance, the one
  // of ぬ/め, and neighbouring ranges check that both ends are inclusive.
  for (const auto& bound : bounds) {
    std::vector<LookAlikePair> expected;
    std::ranges::copy_if(all, std::back_inserter(expected), [&bound](const LookAlikePair& pair) {
      return pair.differingPixels >= bound.fewest && pair.differingPixels <= bound.most;
    });
    const auto within = [&bound](std::int32_t, std::int32_t differing) {
      return differing >= bound.fewest && differing <= bound.most;
    };
    EXPECT_EQ(ranking.Where(within), expected) << bound.fewest << " to " << bound.most;
  }
  // The filter is told how wide the pair is drawn.
  const QFontMetrics metrics(font);
  const int narrow = metrics.horizontalAdvance("I");
  std::vector<LookAlikePair> narrowPairs;
  // The base's width stands for the pair's, because RankedByDrawing pairs only characters of equal
  // advance.
  std::ranges::copy_if(all, std::back_inserter(narrowPairs),
                       [&](const LookAlikePair& pair) { return metrics.horizontalAdvance(Text(pair.base)) == narrow; });
  // If no pair or every pair were narrow, the comparison below would not show that the filter was
  // given the right advance.
  ASSERT_FALSE(narrowPairs.empty());
  ASSERT_LT(narrowPairs.size(), all.size());
  EXPECT_EQ(ranking.Where([narrow](std::int32_t advance, std::int32_t) { return advance == narrow; }), narrowPairs);
}

TEST(PairRanking, ClosestOfTheKanjiIsTheHeadOfTheirRanking) {
  // Enough pairs that those beyond the bound are dropped along the way.
  const PairRanking ranking(DrawCharacters(PageFont(96), CharacterSetNamed("kanji")->Characters()));
  // Holds every pair up to 45 pixels, closest first, so the closest N pairs are its first N as
  // long as it has that many. The size check makes sure of this for 5000.
  const std::vector<LookAlikePair> head =
      ranking.Where([](std::int32_t, std::int32_t differing) { return differing <= 45; });
  ASSERT_GT(head.size(), 6000u);
  for (const std::size_t count : {std::size_t{10}, std::size_t{5000}}) {
    EXPECT_EQ(ranking.Closest(count), std::vector(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(count)))
        << count;
  }
}

TEST(PairRanking, LeavesOutWhatIsNoLookAlike) {
  const QFont font = PageFont(96);
  const struct {
    std::u32string characters;
    std::u32string neverPaired;
    const char* why;
  } cases[] = {
      {U"AΑАB8", U"", "Latin, Greek and Cyrillic capital A are drawn alike: no pair among them"},
      {U"ABE8\uE000", U"\uE000", "not in the font: its missing-glyph box"},
      {U"ABE8\u0378\u0379", U"\u0378\u0379", "unassigned: boxes with the code point"},
      {U"ABE8\u0001\u0002", U"\u0001\u0002", "controls: boxes naming them"},
      {U"l1I\uFF11", U"\uFF11", "a full-width digit one is twice as wide as the others"},
      {U"ABE8 \u3000", U" \u3000", "spaces: no ink"},
  };
  for (const auto& row : cases) {
    // Six characters make at most 15 pairs, so 1000 cannot cut the list short.
    const std::vector<LookAlikePair> pairs = RankingOf(font, Codes(row.characters)).Closest(1000);
    for (const LookAlikePair& pair : pairs) {
      EXPECT_NE(pair.differingPixels, 0) << row.why;
      EXPECT_EQ(row.neverPaired.find(pair.base), std::u32string::npos) << row.why << ": " << Name(pair);
      EXPECT_EQ(row.neverPaired.find(pair.odd), std::u32string::npos) << row.why << ": " << Name(pair);
    }
    // Every other character still pairs with all of its width but its twins.
    std::u32string paired;
    for (const LookAlikePair& pair : pairs) paired += std::u32string{pair.base, pair.odd};
    for (const char32_t code : row.characters) {
      if (row.neverPaired.find(code) == std::u32string::npos) {
        EXPECT_NE(paired.find(code), std::u32string::npos) << row.why << ": " << Text(code).toStdString();
      }
    }
  }
  // The cases are real ones: each left-out character draws ink a pair would
  // count, and the twins draw the same pixels.
  for (const char32_t code : std::u32string_view(U"\uE000\u0378\u0001\uFF11")) {
    // The string view stops before the literal's terminating zero; looping over the literal itself
    // would also test U+0000.
    EXPECT_GT(test::BlackPixels(test::DrawnAtCellOrigin(font, Text(code))), 0) << static_cast<unsigned>(code);
  }
  // The two letters only look the same in this source: Latin against Greek here, Latin against
  // Cyrillic on the next line.
  EXPECT_EQ(test::PixelsDifferingBetween(test::DrawnAtCellOrigin(font, "A"), test::DrawnAtCellOrigin(font, "Α")), 0);
  EXPECT_EQ(test::PixelsDifferingBetween(test::DrawnAtCellOrigin(font, "A"), test::DrawnAtCellOrigin(font, "А")), 0);
}

TEST(DrawnCharacters, KeepsOwnGlyphsWithInkInTheOrderGiven) {
  // Spaces, missing glyphs, the control and the zero-width space drop out. With ぬ before A the
  // result shows that input order is kept, not code point order.
  const std::vector<DrawnCharacter> drawn = DrawCharacters(PageFont(96), Codes(U"ぬ \uE000A\u0378\u0001\u3000Α\u200B"));
  std::u32string kept;
  for (const DrawnCharacter& character : drawn) kept += character.code;
  EXPECT_EQ(kept, U"ぬAΑ");
}

}  // namespace
}  // namespace kestrune
