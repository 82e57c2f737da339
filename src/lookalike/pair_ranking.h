#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "drawn_characters.h"

namespace kestrune {

struct LookAlikePair {
  char32_t base;  // the lower code point of the two
  char32_t odd;
  std::int32_t differingPixels;

  bool operator==(const LookAlikePair&) const = default;
};

// Every pair of distinct characters of the same advance width, ranked by how
// alike they are drawn: fewest differing pixels first, ties by the base's
// and then the odd's code point. Characters drawn identically make no pair.
// Each glyph is packed once into a frame shared by its width, so that a pair
// costs a few XORs and popcounts.
class PairRanking {
 public:
  // `characters` with distinct codes.
  explicit PairRanking(const std::vector<DrawnCharacter>& characters);
  // The same for characters drawn in grey, ranked by the ink they differ in
  // (DifferingInk) instead of pixels; each is packed as a byte a pixel.
  explicit PairRanking(const std::vector<DrawnGreyCharacter>& characters);

  // The first `count` pairs of the ranking, or all when there are fewer.
  std::vector<LookAlikePair> Closest(std::size_t count) const;

  // The pairs for which keep(advance, differingPixels) holds, in ranking
  // order; `advance` is the width both characters are drawn.
  using PairFilter = std::function<bool(std::int32_t advance, std::int32_t differingPixels)>;
  std::vector<LookAlikePair> Where(const PairFilter& keep) const;

 private:
  // The characters of one advance width, each as the same number of words.
  struct WidthGroup {
    std::int32_t advance = 0;
    std::vector<char32_t> codes;
    std::size_t words = 0;             // per character
    std::vector<std::uint64_t> bits;   // character i at words * i
    std::size_t bytes = 0;             // per character, for grey ones
    std::vector<std::uint8_t> levels;  // grey character i at bytes * i
  };

  static LookAlikePair Pair(const WidthGroup& group, std::size_t i, std::size_t j, std::int32_t differingPixels);

  template <typename Visit>
  void ForEachPair(const Visit& visit) const;

  std::vector<WidthGroup> groups_;
  bool grey_ = false;
  std::int32_t mostPixels_ = 0;  // no pair can differ in more
};

// The characters of `characters` that `font` draws, ranked: by bits where
// the font is drawn without anti-aliasing, else by their grey ink. Needs the
// thread that may draw text.
PairRanking RankCharacters(const QFont& font, std::span<const char32_t> characters);

}  // namespace kestrune
