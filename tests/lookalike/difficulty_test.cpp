/*
 * Checks which difficulty a pair falls into, given its width, its count of differing pixels and
 * the font's full width. TiersOf asks every entry of the table and joins the names that hold, so a
 * gap shows as an empty string and an overlap as a '+'. The last test filters a real ranking by
 * the same predicate and expects PairsOfDifficulty to return the same pairs in the same order.
 */
#include "lookalike/difficulty.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "lookalike/drawn_characters.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

// The difficulty names of a pair, "" for none, "+" between several.
std::string TiersOf(std::int32_t advance, std::int32_t differing, std::int32_t fullWidth) {
  std::string tiers;
  for (const Difficulty& difficulty : kDifficulties) {
    if (!difficulty.Holds(advance, differing, fullWidth)) continue;
    if (!tiers.empty()) tiers += '+';
    tiers += difficulty.name;
  }
  return tiers;
}

// At full width 16 the tiers are 1 to 9, 10 to 19 and 20 to 30, and the bounds scale by advance /
// full width. At 8 wide hard ends at 4.5, so 4 is hard and 5, half of 10, is medium. At 32 wide
// hard ends at 18 and medium starts at 20, which leaves 19 in neither.
TEST(Difficulty, BoundsForFullWidthAndInProportionForNarrower) {
  const struct {
    std::int32_t advance;
    std::int32_t differing;
    const char* tiers;
  } cases[] = {
      {16, 0, ""},      {16, 1, "hard"},  {16, 9, "hard"}, {16, 10, "medium"}, {16, 19, "medium"},
      {16, 20, "easy"}, {16, 30, "easy"}, {16, 31, ""},    {8, 1, "hard"},     {8, 4, "hard"},
      {8, 5, "medium"}, {8, 9, "medium"}, {8, 10, "easy"}, {8, 15, "easy"},    {8, 16, ""},
      {32, 2, "hard"},  {32, 18, "hard"}, {32, 19, ""},    {32, 20, "medium"}, {32, 60, "easy"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(TiersOf(row.advance, row.differing, 16), row.tiers) << row.advance << " wide, " << row.differing;
  }
  // The same at another pixel size: bounds follow the font's full width.
  EXPECT_EQ(TiersOf(32, 20, 32), "easy");
  EXPECT_EQ(TiersOf(16, 5, 32), "medium");
}

TEST(Difficulty, TiersMeetWithoutGapOrOverlap) {
  for (const std::int32_t advance : {8, 16}) {
    // Starting from 0 demands that the first tier begin at 1; after that, each count with a tier
    // must directly follow the last one that had one. Counting to 40 goes past the highest end, 30
    // at width 16 and 15 at width 8.
    int previousEnd = 0;
    for (std::int32_t differing = 1; differing <= 40; ++differing) {
      const std::string tiers = TiersOf(advance, differing, 16);
      EXPECT_EQ(tiers.find('+'), std::string::npos) << differing;
      if (!tiers.empty()) {
        EXPECT_EQ(previousEnd, differing - 1) << advance << " wide: a gap before " << differing;
        previousEnd = differing;
      }
    }
    EXPECT_EQ(previousEnd, 30 * advance / 16);
  }
}

TEST(Difficulty, ByName) {
  for (const Difficulty& difficulty : kDifficulties) EXPECT_EQ(DifficultyNamed(difficulty.name), &difficulty);
  // Names are taken in any case, as every choice of the batch is.
  EXPECT_EQ(DifficultyNamed("Hard"), DifficultyNamed("hard"));
  EXPECT_EQ(DifficultyNamed("EASY"), &kDifficulties[0]);
  for (const char* name : {"", "expert", "har"}) EXPECT_EQ(DifficultyNamed(name), nullptr) << name;
}

TEST(Difficulty, PairsOfADifficultyAreThoseItHoldsInRankingOrder) {
  const QFont font = PageFont(96);
  const std::u32string characters = U"ぬめばぱはほるろかが大太官宮I1l|:;,.hnbd";
  const PairRanking ranking(DrawCharacters(font, std::vector<char32_t>(characters.begin(), characters.end())));
  // The 26 characters form at most 26 * 25 = 650 ordered pairs, so 1000 asks for the whole
  // ranking.
  const std::vector<LookAlikePair> all = ranking.Closest(1000);
  const QFontMetrics metrics(font);
  const int fullWidth = font.pixelSize();
  for (const Difficulty& difficulty : kDifficulties) {
    std::vector<LookAlikePair> expected;
    for (const LookAlikePair& pair : all) {
      const int advance = metrics.horizontalAdvance(QString::fromUcs4(&pair.base, 1));
      if (difficulty.Holds(advance, pair.differingPixels, fullWidth)) expected.push_back(pair);
    }
    // Two empty lists would compare equal, so each difficulty needs at least one pair here.
    EXPECT_FALSE(expected.empty()) << difficulty.name;
    EXPECT_EQ(PairsOfDifficulty(ranking, difficulty, fullWidth), expected) << difficulty.name;
  }
}

}  // namespace
}  // namespace kestrune
