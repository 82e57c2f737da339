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
  PagePairs(const PageDrawing& drawing);  // NOLINT(google-explicit-constructor)

  // Each page shows one of `pairs` (not empty), drawn in `font`. Needs the
  // thread that may draw text.
  PagePairs(const std::vector<LookAlikePair>& pairs, const QFont& font);

  // Which pair a page shows. With a tier, its page's first draw from the
  // batch's random source, uniform over the tier's pairs in ranking order;
  // the page's odd cell takes the next draw, so that page i (from 0) takes
  // draws 2i and 2i + 1 after the seed. With one pair, 0 and no draw: page i
  // takes draw i, as it always has.
  std::size_t Draw(RandomSource& random) const;

  // How many draws each page takes from the random source.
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
