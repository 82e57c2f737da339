/*
 * Produces ascending lists of code points from rows of the JIS table, a code point range or the
 * characters of a text. Table cells are encoded as Shift-JIS bytes and decoded one by one, then
 * sorted, because table order need not be code point order.
 */
#include "character_sets.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringDecoder>
#include <algorithm>

#include "puzzle/named_entry.h"

namespace kestrune {

namespace {

constexpr int kCellsPerRow = 94;

// The Shift-JIS bytes of row `row`, cell `cell` of JIS X 0208 (both from 1).
QByteArray ShiftJisBytes(int row, int cell) {
  // Two rows share a lead byte, and past row 62 the lead jumps from 0x9F to 0xE0. Row 4, cell 1
  // gives 0x82 0x9F, the hiragana ぁ.
  const int lead = (row - 1) / 2 + (row <= 62 ? 0x81 : 0xC1);
  int trail = 0;
  if (row % 2 == 1) {
    trail = cell + 0x3F + (cell >= 64 ? 1 : 0);  // 0x7F is never a trail byte
  } else {
    trail = cell + 0x9E;
  }
  const char bytes[] = {static_cast<char>(lead), static_cast<char>(trail)};
  return QByteArray(bytes, sizeof bytes);
}

std::vector<char32_t> JisRows(int firstRow, int lastRow) {
  QStringDecoder decoder("Shift_JIS");
  std::vector<char32_t> characters;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int cell = 1; cell <= kCellsPerRow; ++cell) {
      // Clears the error and any partial character an empty cell left, which would otherwise spoil
      // the cells after it.
      decoder.resetState();
      const QList<uint> decoded = QString(decoder.decode(ShiftJisBytes(row, cell))).toUcs4();
      if (decoder.hasError() || decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter) continue;
      characters.push_back(decoded[0]);
    }
  }
  std::ranges::sort(characters);
  return characters;
}

std::vector<char32_t> CodePoints(int first, int last) {
  std::vector<char32_t> characters;
  for (int c = first; c <= last; ++c) characters.push_back(static_cast<char32_t>(c));
  return characters;
}

}  // namespace

std::vector<char32_t> CharacterSet::Characters() const {
  return range == Range::JisRows ? JisRows(first, last) : CodePoints(first, last);
}

const CharacterSet* CharacterSetNamed(const QString& name) { return FindNamed(kCharacterSets, name); }

std::vector<char32_t> CharactersOf(const QString& text) {
  std::vector<char32_t> characters;
  for (const char32_t c : text.toUcs4()) {
    if (!QChar::isSpace(c)) characters.push_back(c);
  }
  // unique drops only neighbouring repeats, so the sort must come first: "abca" becomes "aabc",
  // then "abc".
  std::ranges::sort(characters);
  characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
  return characters;
}

}  // namespace kestrune
