#include "tier_order.h"

#include <numeric>
#include <utility>
#include <vector>

#include "puzzle/random_source.h"

namespace kestrune {

namespace {

// The pairs of one round in the order its pages show them.
std::vector<std::uint32_t> RoundOrder(std::uint32_t seed, std::size_t pairs, std::uint64_t round) {
  std::vector<std::uint32_t> order(pairs);
  std::iota(order.begin(), order.end(), 0u);
  RandomSource random(seed);
  random.Skip(round * pairs * 2);
  for (std::size_t position = 0; position < pairs; ++position) {
    const std::size_t chosen = position + random.Draw(static_cast<std::uint32_t>(pairs - position));
    std::swap(order[position], order[chosen]);
    random.Skip(1);  // the page's odd cell
  }
  return order;
}

// The last round worked out on this thread: pages are taken in order, so a
// round's order is worked out once per thread, not once per page.
struct KnownRound {
  std::uint32_t seed = 0;
  std::size_t pairs = 0;
  std::uint64_t round = 0;
  std::vector<std::uint32_t> order;
};

}  // namespace

std::size_t TierPairOfPage(std::uint32_t seed, std::size_t pairs, std::uint64_t page) {
  thread_local KnownRound known;
  const std::uint64_t round = page / pairs;
  if (known.order.empty() || known.seed != seed || known.pairs != pairs || known.round != round) {
    known = {seed, pairs, round, RoundOrder(seed, pairs, round)};
  }
  return known.order[page % pairs];
}

}  // namespace kestrune
