/*
 * Checks the CSV text for look-alike pairs: hex names of code points, quoting, and that the list
 * made straight from a font equals the one composed from DrawCharacters, PairRanking and
 * PairListCsv.
 */
#include "lookalike/pair_list.h"

#include <gtest/gtest.h>

#include "lookalike/drawn_characters.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

TEST(PairList, CodePointsAreNamedInHexWithAtLeastFourDigits) {
  const struct {
    char32_t code;
    const char* name;
  } cases[] = {
      {U'A', "U+0041"},           {U'\u0abc', "U+0ABC"},       {U'ぬ', "U+306C"},
      {U'\U0001F600', "U+1F600"}, {U'\U0010FFFF', "U+10FFFF"},
  };
  for (const auto& row : cases) EXPECT_EQ(CodePointName(row.code), row.name);
}

TEST(PairList, HeaderThenOneQuotedLineAPair) {
  // The second pair holds the two characters that force quoting: the quote mark is doubled inside
  // quotes, the comma just enclosed.
  const std::vector<LookAlikePair> pairs{
      {U'ぬ', U'め', 27},
      {U'"', U',', 9},
      {U'a', U'\U0001F600', 100},
  };
  EXPECT_EQ(PairListCsv(pairs),
            "base,odd,differing_pixels,base_code,odd_code\r\n"
            "ぬ,め,27,U+306C,U+3081\r\n"
            "\"\"\"\",\",\",9,U+0022,U+002C\r\n"
            "a,😀,100,U+0061,U+1F600\r\n");
  EXPECT_EQ(PairListCsv({}), "base,odd,differing_pixels,base_code,odd_code\r\n");
}

TEST(PairList, ListsTheClosestOfTheRanking) {
  const QFont font = PageFont(96);
  const std::vector<char32_t> characters{U'I', U'l', U'1', U'i', U'|', U'ぬ', U'め'};
  // Seven characters make at most 21 pairs, so 100 asks for more than exist.
  for (const std::size_t top : {std::size_t{1}, std::size_t{4}, std::size_t{100}}) {
    EXPECT_EQ(ListClosestPairs(font, characters, top),
              PairListCsv(PairRanking(DrawCharacters(font, characters)).Closest(top)))
        << top;
  }
}

}  // namespace
}  // namespace kestrune
