/*
 * Writes ranked pairs as CSV text in UTF-8. ListClosestPairs() draws and ranks the characters, and
 * PairListCsv() formats the result in the order it receives it.
 */
#include "pair_list.h"

#include <QStringList>

#include "puzzle/csv.h"

namespace kestrune {

namespace {

constexpr char kHeader[] = "base,odd,differing_pixels,base_code,odd_code";

QString Character(char32_t code) { return CsvField(QString::fromUcs4(&code, 1)); }

}  // namespace

QString CodePointName(char32_t code) {
  // Pads to four hex digits but never cuts: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
  return QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QChar(u'0')).toUpper();
}

QByteArray PairListCsv(const std::vector<LookAlikePair>& pairs) {
  QByteArray csv = QByteArray(kHeader) + kCsvLineEnd;
  for (const LookAlikePair& pair : pairs) {
    // The characters go through CsvField() because one may itself be a comma.
    csv += QStringList{Character(pair.base), Character(pair.odd), QString::number(pair.differingPixels),
                       CodePointName(pair.base), CodePointName(pair.odd)}
               .join(u',')
               .toUtf8() +
           kCsvLineEnd;
  }
  return csv;
}

QByteArray ListClosestPairs(const QFont& font, std::span<const char32_t> characters, std::size_t top) {
  return PairListCsv(RankCharacters(font, characters).Closest(top));
}

}  // namespace kestrune
