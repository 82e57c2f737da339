#include "batch_plan.h"

#include <algorithm>
#include <cstring>

#include "batch_messages.h"
#include "errors/usage_error.h"
#include "files/output_path.h"
#include "puzzle/page_sizes.h"

namespace kestrune {

// A page owns DrawsPerPage() draws in a row, the last of them for the odd cell, and the skip stops
// just before that one. With 2 draws a page, page 3 skips 3 * 2 + 1 = 7: six of earlier pages and
// its own pair's. The product is made in 64 bits because it can pass 2^32. DrawsPerPage() must be
// at least 1, or the subtraction wraps.
BatchPage BatchPlan::Page(std::size_t index) const {
  const std::size_t pair = pairs.PairOf(seed, index);
  const auto draws = static_cast<std::uint64_t>(pairs.DrawsPerPage());
  RandomSource random(seed);
  random.Skip(static_cast<std::uint64_t>(index) * draws + draws - 1);
  return {PagePath(index), AnswerPath(index), pairs.Drawing(pair).Plan(size.width, size.height, random), pair};
}

PageNames BatchPlan::Names() const {
  return {directory, startTime, count, namePrefix, ExtensionOf(format), answerPages};
}

QString BatchPlan::PagePath(std::size_t index) const { return writePages ? Names().PagePath(index) : QString(); }

QString BatchPlan::AnswerPath(std::size_t index) const { return writePages ? Names().AnswerPath(index) : QString(); }

BatchPlan PlanBatch(const BatchOptions& options, std::uint32_t seed, const QDateTime& startTime,
                    const PagePairs& pairs) {
  // Every pair's layout once, so that a cell of no size fails before any page.
  // The window's sizes make a page without cells as the window does; a size
  // of the batch's own that holds none is a mistake in the arguments.
  const bool windowSize = options.size.EqualSides() && std::ranges::count(kPageSizes, options.size.width) > 0;
  for (std::size_t pair = 0; pair < pairs.Count(); ++pair) {
    RandomSource scratch(seed);
    const GridLayout layout = pairs.Drawing(pair).Plan(options.size.width, options.size.height, scratch).layout;
    if (layout.CellCount() == 0 && !windowSize) {
      throw UsageError(batch_messages::NoCellFits(options.size, layout.cellWidth, layout.rowHeight));
    }
  }
  BatchPlan plan{options.size,       seed, options.count, options.outDirectory, startTime, options.namePrefix,
                 options.writePages, pairs};
  plan.format = options.format;
  plan.quality = options.quality;
  plan.answerPages = options.answerPages;
  return plan;
}

}  // namespace kestrune
