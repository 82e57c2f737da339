/*
 * Checks which pair of texts a page shows, how many random draws that takes and by how many pixels
 * the two texts differ. PagePairs is built directly first, from one drawing and from a tier of
 * look-alikes, and then through PagePairsFor, which chooses between the two by the batch options.
 * A fixed pair takes one draw a page and a tier takes two, the extra one choosing the pair.
 */
#include "batch/page_pairs.h"

#include <gtest/gtest.h>

#include <set>

#include "batch/batch_messages.h"
#include "errors/usage_error.h"
#include "puzzle/page_font.h"
#include "support/images.h"
#include "support/page_fixture.h"

namespace kestrune {
namespace {

QString Text(char32_t code) { return QString::fromUcs4(&code, 1); }

TEST(PagePairs, OnePairTakesNoDrawAndKnowsItsDifference) {
  const QFont font = PageFont(96);
  const struct { PuzzleTexts texts; } cases[] = {{{"ぬ", "め"}}, {{"I", "1"}}, {{"ぬめ", ""}}, {{"", ""}}};
  for (const auto& row : cases) {
    const std::string name = (row.texts.baseText + "/" + row.texts.oddText).toStdString();
    const PagePairs pairs = PageDrawing(row.texts, font);
    EXPECT_EQ(pairs.Count(), 1u);
    // With a single pair there is nothing to choose, so the seed and the page do not matter. The
    // last index tried, 2147483646, is that of the final page of a batch of 2147483647.
    for (const std::uint64_t page : {0u, 1u, 2u, 2147483646u}) EXPECT_EQ(pairs.PairOf(99, page), 0u) << name;
    EXPECT_EQ(pairs.DrawsPerPage(), 1);
    EXPECT_EQ(pairs.Drawing(0).Texts().baseText, row.texts.baseText);
    EXPECT_EQ(pairs.Drawing(0).Texts().oddText, row.texts.oddText);
    // The expected count comes from drawing both texts at the same origin and comparing pixels,
    // which also covers a text that is empty.
    EXPECT_EQ(pairs.DifferingPixels(0), test::PixelsDifferingBetween(test::DrawnAtCellOrigin(font, row.texts.baseText),
                                                                     test::DrawnAtCellOrigin(font, row.texts.oddText)))
        << name;
  }
  // Grey edges cannot be counted.
  EXPECT_EQ(PagePairs(PageDrawing({"ぬ", "め"}, SmoothPageFont())).DifferingPixels(0), std::nullopt);
}

TEST(PagePairs, ATierShowsEachOfItsPairsOnceARound) {
  // The pixel counts run 5, 3, 6, so the loop below also shows that the tier keeps the order it
  // was given and is not sorted.
  const std::vector<LookAlikePair> tier{{U'ば', U'ぱ', 5}, {U'さ', U'ざ', 3}, {U'I', U'1', 6}};
  const PagePairs pairs(tier, PageFont(96));
  EXPECT_EQ(pairs.DrawsPerPage(), 2);
  ASSERT_EQ(pairs.Count(), tier.size());
  for (std::size_t i = 0; i < tier.size(); ++i) {
    EXPECT_EQ(pairs.Drawing(i).Texts().baseText, Text(tier[i].base));
    EXPECT_EQ(pairs.Drawing(i).Texts().oddText, Text(tier[i].odd));
    EXPECT_EQ(pairs.DifferingPixels(i), tier[i].differingPixels);
  }
  EXPECT_TRUE(pairs.DrawsOnAnyThread());
  // Round r is pages 3r to 3r + 2, so round 2 is pages 6, 7 and 8. A set drops repeats: three
  // entries mean that each pair came once.
  for (std::uint64_t round = 0; round < 16; ++round) {
    std::set<std::size_t> shown;
    for (std::uint64_t page = 3 * round; page < 3 * round + 3; ++page) shown.insert(pairs.PairOf(7, page));
    EXPECT_EQ(shown.size(), 3u) << "round " << round;
  }
  EXPECT_EQ(PagePairs({tier[0]}, PageFont(96)).PairOf(7, 5), 0u);
}

TEST(PagePairs, ForTheOptionsTextsOrTier) {
  const QFont font = PageFont(96);
  BatchOptions options;
  options.texts = {"露", "霧"};
  const PagePairs fixed = PagePairsFor(options, font);
  EXPECT_EQ(fixed.DrawsPerPage(), 1);
  EXPECT_EQ(fixed.Count(), 1u);
  EXPECT_EQ(fixed.Drawing(0).Texts().baseText, "露");
  EXPECT_EQ(fixed.DifferingPixels(0), 80);

  // `texts` is still set from the fixed pair above, so this also shows that a difficulty takes
  // precedence over it.
  options.difficulty = *DifficultyNamed("hard");
  options.pairsFrom = "@kana.txt";
  options.pairCharacters = {U'ぬ', U'ば', U'ぱ', U'め', U'ビ', U'ピ'};
  const PagePairs tier = PagePairsFor(options, font);
  EXPECT_EQ(tier.DrawsPerPage(), 2);
  ASSERT_EQ(tier.Count(), 2u);
  // ば/ぱ (5) and ビ/ピ (4) are hard; ぬ/め (27) is not, nor any pair across.
  std::set<QString> pairs;
  for (std::size_t i = 0; i < 2; ++i) pairs.insert(tier.Drawing(i).Texts().baseText + tier.Drawing(i).Texts().oddText);
  EXPECT_EQ(pairs, (std::set<QString>{"ばぱ", "ビピ"}));
  EXPECT_EQ(tier.Drawing(0).Texts().baseText, "ビ");  // fewest pixels first

  // None of the pairs these characters form is medium, and a tier without pairs is an error that
  // names where the characters came from.
  options.difficulty = *DifficultyNamed("medium");
  try {
    PagePairsFor(options, font);
    FAIL() << "no error";
  } catch (const UsageError& error) {
    EXPECT_EQ(error.what(), batch_messages::NoPairsOfDifficulty(*options.difficulty, "@kana.txt"));
  }
}

}  // namespace
}  // namespace kestrune
