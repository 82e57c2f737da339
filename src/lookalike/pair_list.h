#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pair_ranking.h"

namespace kestrune {

// "U+306C": how the list names a code point.
QString CodePointName(char32_t code);

// The pairs as CSV: a header, then one line a pair with both characters, the
// pixels they differ in and their code points. Lines end in CRLF, as in the
// answer key.
QByteArray PairListCsv(const std::vector<LookAlikePair>& pairs);

// How many pairs --list-pairs prints unless told.
inline constexpr std::int32_t kClosestPairsListed = 10;

// What --list-pairs prints: the `top` closest pairs of `characters` drawn in
// the page font `font`. Needs the thread that may draw text.
QByteArray ListClosestPairs(const QFont& font, std::span<const char32_t> characters, std::size_t top);

}  // namespace kestrune
