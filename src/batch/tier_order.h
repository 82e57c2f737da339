#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrune {

// Which of a tier's `pairs` pairs page `page` of a batch from `seed` shows.
// The pages go in rounds of `pairs` pages, each showing every pair once: a
// page's first draw from the batch's random source (draw 2 * page) picks
// among the pairs its round has not shown yet, a Fisher–Yates shuffle; its
// second draw (2 * page + 1) is its odd cell's. So no pair repeats before the
// tier is used up, and the pair is a pure function of the seed, the tier and
// the page, whatever the count.
std::size_t TierPairOfPage(std::uint32_t seed, std::size_t pairs, std::uint64_t page);

}  // namespace kestrune
