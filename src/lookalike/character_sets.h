#pragma once

#include <QByteArrayView>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kestrune {

// A set of characters look-alike pairs are looked for in, by the name --from
// takes: a range of rows of the JIS X 0208 table (the character set of the
// window's built-in texts), or a range of code points.
struct CharacterSet {
  enum class Range { JisRows, CodePoints };

  const char* name;
  Range range;
  int first;  // row (from 1) or code point
  int last;   // included

  // Its code points, in ascending order. The JIS table is read through a
  // Shift-JIS converter; cells it leaves empty are skipped.
  std::vector<char32_t> Characters() const;
};

// The built-in sets; the first one is the default. Rows 4 and 5 of JIS X 0208
// hold the kana, rows 16 to 47 the level-1 kanji.
inline constexpr std::array<CharacterSet, 4> kCharacterSets{{
    {"hiragana", CharacterSet::Range::JisRows, 4, 4},
    {"katakana", CharacterSet::Range::JisRows, 5, 5},
    {"kanji", CharacterSet::Range::JisRows, 16, 47},
    {"latin", CharacterSet::Range::CodePoints, 0x20, 0x7E},  // printable ASCII
}};

// The built-in set of that name; null for another name.
const CharacterSet* CharacterSetNamed(const QString& name);

// The distinct code points of `text` but white space, in ascending order:
// the characters a file of characters lists.
std::vector<char32_t> CharactersOf(const QString& text);

// The same of UTF-8 `bytes`; nothing where they are not UTF-8 (a sequence cut
// short at the end included). Decoded a piece at a time into a table of the
// code points, so that memory stays near the bytes' own however many there are.
std::optional<std::vector<char32_t>> CharactersOfUtf8(QByteArrayView bytes);

}  // namespace kestrune
