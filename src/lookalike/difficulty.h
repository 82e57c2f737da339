#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "pair_ranking.h"

namespace kestrune {

// How alike the pairs of a --difficulty are, in the pixels their two
// characters differ in. The bounds are for characters as wide as the font's
// pixel size (full-width kana and kanji); narrower characters hold fewer
// pixels, so their bounds shrink in proportion: half for half-width latin.
struct Difficulty {
  const char* name;
  std::int32_t fewest;  // differing pixels of a full-width pair, both included
  std::int32_t most;

  // Whether a pair drawn `advance` pixels wide that differs in `differing`
  // pixels is of this difficulty, in a font `fullWidth` pixels wide.
  bool Holds(std::int32_t advance, std::int32_t differing, std::int32_t fullWidth) const {
    return fewest * advance <= differing * fullWidth && differing * fullWidth <= most * advance;
  }
};

// Hard: a dot or a short stroke apart (ば/ぱ 5, 大/太 3, I/1 6). Medium: a
// stroke or a part apart (か/が 12, 官/宮 12, 問/間 14, チ/テ 15). Easy: told
// apart at a second look (は/ほ 22, る/ろ 25, ぬ/め 27). Past 30 pixels two
// characters hardly pass for each other.
inline constexpr std::array<Difficulty, 3> kDifficulties{{
    {"easy", 20, 30},
    {"medium", 10, 19},
    {"hard", 1, 9},
}};

// The difficulty of that name; null for another name.
const Difficulty* DifficultyNamed(const QString& name);

// The pairs of `ranking` of `difficulty` in a font `fullWidth` pixels wide,
// in ranking order.
std::vector<LookAlikePair> PairsOfDifficulty(const PairRanking& ranking, const Difficulty& difficulty,
                                             std::int32_t fullWidth);

}  // namespace kestrune
