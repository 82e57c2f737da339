#include "character_sets.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QStringDecoder>
#include <algorithm>

#include "errors/error.h"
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
  // The converter is loaded on demand; where it cannot be, the set would read as empty.
  if (!decoder.isValid()) throw OutOfMemoryError();
  std::vector<char32_t> characters;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int cell = 1; cell <= kCellsPerRow; ++cell) {
      decoder.resetState();
      const QList<uint> decoded = QString(decoder.decode(ShiftJisBytes(row, cell))).toUcs4();
      if (decoder.hasError() || decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter) continue;
      characters.push_back(decoded[0]);
    }
  }
  if (characters.empty()) throw OutOfMemoryError();  // every row of the table holds characters
  std::ranges::sort(characters);
  return characters;
}

// How much of a file of characters is decoded at a time.
constexpr qsizetype kUtf8PieceBytes = qsizetype{1} << 20;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0U) == 0x80U; }

// Which code points but white space a text holds, one bit each.
class CodePointTable {
 public:
  void Add(const QString& text) {
    for (const char32_t c : text.toUcs4()) {
      if (!QChar::isSpace(c)) seen_[c] = true;
    }
  }
  // In ascending order.
  std::vector<char32_t> Characters() const {
    std::vector<char32_t> characters;
    for (char32_t c = 0; c < seen_.size(); ++c) {
      if (seen_[c]) characters.push_back(c);
    }
    return characters;
  }

 private:
  std::vector<bool> seen_ = std::vector<bool>(QChar::LastValidCodePoint + 1);
};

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
  CodePointTable table;
  table.Add(text);
  return table.Characters();
}

std::optional<std::vector<char32_t>> CharactersOfUtf8(QByteArrayView bytes) {
  CodePointTable table;
  for (qsizetype start = 0; start < bytes.size();) {
    qsizetype end = std::min(bytes.size(), start + kUtf8PieceBytes);
    // A piece ends before a sequence's first byte, so that each decodes alone.
    while (end < bytes.size() && end > start && IsContinuationByte(bytes[end])) --end;
    if (end == start) return std::nullopt;  // no first byte in a whole piece
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString piece = utf8.decode(bytes.sliced(start, end - start));
    if (utf8.hasError()) return std::nullopt;
    table.Add(piece);
    start = end;
  }
  return table.Characters();
}

}  // namespace kestrune
