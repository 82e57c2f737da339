/*
 * Looks up a difficulty by name and filters a ranking with its Holds, adding the font's width to
 * the two measurements the ranking supplies.
 */
#include "difficulty.h"

#include "puzzle/named_entry.h"

namespace kestrune {

const Difficulty* DifficultyNamed(const QString& name) { return FindNamed(kDifficulties, name); }

std::vector<LookAlikePair> PairsOfDifficulty(const PairRanking& ranking, const Difficulty& difficulty,
                                             std::int32_t fullWidth) {
  return ranking.Where([&difficulty, fullWidth](std::int32_t advance, std::int32_t differing) {
    return difficulty.Holds(advance, differing, fullWidth);
  });
}

}  // namespace kestrune
