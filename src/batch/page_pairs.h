#pragma once

#include <QFont>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "batch_options.h"
#include "lookalike/pair_ranking.h"
#include "puzzle/page_drawing.h"
#include "puzzle/random_source.h"

namespace kestrune {

// The pairs of texts a batch's pages show, each measured and drawn ready,
// with the pixels its two texts differ in: one pair for every page, or with
// --difficulty the pairs of a tier, one drawn for each page.
class PagePairs {
 public:
  // Every page shows the texts of `drawing`. Implicit: a batch of one pair is
  // planned and made from its drawing alone. Needs the thread that may draw text.
  PagePairs(const PageDrawing& drawing);  // implicit: one drawing is one pair

  // Each page shows one of `pairs` (not empty), drawn in `font`. Needs the
  // thread that may draw text.
  PagePairs(const std::vector<LookAlikePair>& pairs, const QFont& font);

  // Which pair page `page` of a batch from `seed` shows: with a tier,
  // TierPairOfPage's, by its first draw; with one pair, 0 and no draw.
  std::size_t PairOf(std::uint32_t seed, std::uint64_t page) const;

  // How many draws each page takes from the random source; the last is its
  // odd cell's, so that page i takes draw i without a tier, as it always has.
  int DrawsPerPage() const { return tiered_ ? 2 : 1; }

  std::size_t Count() const { return pairs_.size(); }
  const PageDrawing& Drawing(std::size_t pair) const { return pairs_[pair].drawing; }
  // None where a text cannot be drawn in pure black and white.
  std::optional<std::int32_t> DifferingPixels(std::size_t pair) const { return pairs_[pair].differingPixels; }

  // True when every pair's pages can be drawn on any thread.
  bool DrawsOnAnyThread() const;

 private:
  struct Pair {
    PageDrawing drawing;
    std::optional<std::int32_t> differingPixels;
  };

  std::vector<Pair> pairs_;
  bool tiered_;
};

// The pairs for the pages `options` ask for, drawn in `font`: its texts, or
// with a difficulty the pairs of that tier of its characters. Throws
// UsageError when the tier holds no pair. Needs the thread that may draw text.
PagePairs PagePairsFor(const BatchOptions& options, const QFont& font);

}  // namespace kestrune
