/*
 * Checks the named character sets, the lookup by name and the extraction of a text's characters.
 * Each set is compared with a count, characters it must hold, others it must lack, and either a
 * range of JIS rows, worked out here from Shift-JIS bytes, or the printable ASCII codes. Lookups
 * are compared by address, so a name has to lead to the table's own entry.
 */
#include "lookalike/character_sets.h"

#include <gtest/gtest.h>

#include <QStringEncoder>
#include <algorithm>
#include <string>

namespace kestrune {
namespace {

// The JIS X 0208 row of a character, from its Shift-JIS bytes; 0 for a
// character without two.
int JisRow(char32_t character) {
  QStringEncoder encoder("Shift_JIS");
  const QByteArray bytes = encoder.encode(QString::fromUcs4(&character, 1));
  if (encoder.hasError() || bytes.size() != 2) return 0;
  const int lead = static_cast<unsigned char>(bytes[0]);
  const int trail = static_cast<unsigned char>(bytes[1]);
  const int pairOfRows = lead - (lead >= 0xE0 ? 0xC1 - 31 : 0x81);
  // Each lead byte covers two rows, and a trail byte from 0x9F up means the second. 亜 is 88 9F:
  // 0x88 - 0x81 = 7, so 2 * 7 + 2 = 16. 腕 is 98 72: 0x98 - 0x81 = 23, so 2 * 23 + 1 = 47.
  return 2 * pairOfRows + (trail >= 0x9F ? 2 : 1);
}

TEST(CharacterSets, EachHoldsItsRowsOrCodesInOrder) {
  const struct {
    const char* name;
    std::size_t count;
    std::u32string holds;
    std::u32string lacks;
    int firstRow;  // of JIS X 0208; 0: not from the JIS table
    int lastRow;
  } cases[] = {
      // Level 1 runs from 亜 (16-01) to 腕 (47-51); 弌 (48-01) opens level 2.
      {"kanji", 2965, U"亜腕露霧", U"弌々", 16, 47},
      {"hiragana", 83, U"ぁぬめん", U"ゔァー", 4, 4},
      {"katakana", 86, U"ァヴヶ", U"ヷぁー", 5, 5},
      {"latin", 95, U" !AIl1~", U"\u007F\u00A0ぬ", 0, 0},
  };
  for (const auto& row : cases) {
    const CharacterSet* set = CharacterSetNamed(row.name);
    ASSERT_NE(set, nullptr) << row.name;
    const std::vector<char32_t> characters = set->Characters();
    EXPECT_EQ(characters.size(), row.count) << row.name;
    // Finding no neighbours with left >= right means strictly ascending, so duplicates fail too;
    // the binary searches below rely on this order.
    EXPECT_TRUE(std::ranges::adjacent_find(characters, std::ranges::greater_equal()) == characters.end())
        << row.name << ": not ascending";
    for (const char32_t c : row.holds) EXPECT_TRUE(std::ranges::binary_search(characters, c)) << row.name;
    for (const char32_t c : row.lacks) EXPECT_FALSE(std::ranges::binary_search(characters, c)) << row.name;
    for (const char32_t c : characters) {
      const unsigned code = c;
      if (row.firstRow == 0) {
        ASSERT_TRUE(code >= 0x20 && code <= 0x7E) << row.name << " " << code;
        continue;
      }
      ASSERT_GE(JisRow(c), row.firstRow) << row.name << " " << code;
      ASSERT_LE(JisRow(c), row.lastRow) << row.name << " " << code;
    }
  }
}

TEST(CharacterSets, OnlyTheirNamesAreKnown) {
  for (const CharacterSet& set : kCharacterSets) EXPECT_EQ(CharacterSetNamed(set.name), &set);
  // Names are taken in any case, as every choice of the batch is.
  EXPECT_EQ(CharacterSetNamed("Hiragana"), &kCharacterSets[0]);
  EXPECT_EQ(CharacterSetNamed("KANJI"), CharacterSetNamed("kanji"));
  for (const char* name : {"kana", "", "@kanji", "hiragana "}) EXPECT_EQ(CharacterSetNamed(name), nullptr) << name;
}

// Results ascend by code point whatever the order in the text: ぬ (U+306C) comes before め (U+3081).
// Line breaks, tabs and the ideographic space are dropped as well, and an emoji, two UTF-16 units
// in a QString, counts as one character.
TEST(CharacterSets, TextGivesItsDistinctCharactersButSpace) {
  const struct {
    QString text;
    std::vector<char32_t> characters;
  } cases[] = {
      {"", {}},
      {"めぬ", {U'ぬ', U'め'}},
      {"ぬ め\nぬ\r\n\tめ\u3000", {U'ぬ', U'め'}},
      {"I1l|", {U'1', U'I', U'l', U'|'}},
      {QString::fromUcs4(U"\U0001F600a"), {U'a', U'\U0001F600'}},
  };
  for (const auto& row : cases) EXPECT_EQ(CharactersOf(row.text), row.characters) << row.text.toStdString();
}

}  // namespace
}  // namespace kestrune
