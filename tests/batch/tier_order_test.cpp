#include "batch/tier_order.h"

#include <gtest/gtest.h>

#include <future>
#include <set>
#include <utility>
#include <vector>

#include "puzzle/random_source.h"

namespace kestrune {
namespace {

// The pairs of pages `first` to `first + count - 1`, in order.
std::vector<std::size_t> PairsOfPages(std::uint32_t seed, std::size_t pairs, std::uint64_t first, std::size_t count) {
  std::vector<std::size_t> shown;
  for (std::uint64_t page = first; page < first + count; ++page) shown.push_back(TierPairOfPage(seed, pairs, page));
  return shown;
}

// Every round of as many pages as the tier has pairs shows each pair once,
// and the rounds' orders are shuffled, not the ranking's.
TEST(TierOrder, EachRoundShowsEveryPairOnceInAnOrderOfItsOwn) {
  const struct {
    std::uint32_t seed;
    std::size_t pairs;
  } cases[] = {{7, 3}, {31, 23}, {0, 79}, {4294967295u, 653}, {42, 1}};
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << row.seed << ", " << row.pairs << " pairs");
    std::set<std::vector<std::size_t>> orders;
    for (const std::uint64_t round : {0u, 1u, 2u, 3u, 1000000u}) {
      const std::vector<std::size_t> order = PairsOfPages(row.seed, row.pairs, round * row.pairs, row.pairs);
      EXPECT_EQ(std::set<std::size_t>(order.begin(), order.end()).size(), row.pairs) << "round " << round;
      EXPECT_LT(*std::max_element(order.begin(), order.end()), row.pairs);
      orders.insert(order);
    }
    if (row.pairs > 2) {
      EXPECT_GT(orders.size(), 1u) << "every round in the same order";
    }
  }
  // The ranking's own order is not what a round shows, for most seeds.
  int inRankingOrder = 0;
  for (std::uint32_t seed = 0; seed < 20; ++seed) {
    const std::vector<std::size_t> order = PairsOfPages(seed, 23, 0, 23);
    inRankingOrder += std::is_sorted(order.begin(), order.end());
  }
  EXPECT_EQ(inRankingOrder, 0);
}

// A round's first page draws among all its pairs with the page's first draw,
// as a batch without the shuffle did: draw 2i from the seed.
TEST(TierOrder, ARoundsFirstPageTakesItsFirstDrawOverEveryPair) {
  for (const std::uint64_t round : {0u, 1u, 5u}) {
    RandomSource random(2718281828u);
    random.Skip(2 * round * 23);
    EXPECT_EQ(TierPairOfPage(2718281828u, 23, round * 23), random.Draw(23)) << "round " << round;
  }
}

// Page i of a round takes draw 2i for its pair and leaves draw 2i + 1 to its
// odd cell: each position of the shuffle drawn on its own from the seed.
TEST(TierOrder, EachPageTakesItsOwnEvenDrawAndLeavesTheOddOneToItsCell) {
  for (const std::uint32_t seed : {1u, 2718281828u}) {
    for (const std::uint64_t round : {0u, 3u}) {
      constexpr std::size_t kPairs = 23;
      std::vector<std::size_t> order(kPairs);
      for (std::size_t i = 0; i < kPairs; ++i) order[i] = i;
      for (std::size_t position = 0; position < kPairs; ++position) {
        RandomSource random(seed);
        random.Skip(2 * (round * kPairs + position));
        std::swap(order[position], order[position + random.Draw(static_cast<std::uint32_t>(kPairs - position))]);
      }
      EXPECT_EQ(PairsOfPages(seed, kPairs, round * kPairs, kPairs), order) << "seed " << seed << ", round " << round;
    }
  }
}

// The pair is a function of the seed, the tier and the page alone: asked in
// any order, on any thread, with other batches' pages in between.
TEST(TierOrder, APagesPairIsTheSameHoweverItIsAsked) {
  const std::vector<std::size_t> inOrder = PairsOfPages(99, 23, 0, 100);
  std::vector<std::size_t> backwards(100);
  for (std::uint64_t page = 100; page-- > 0;) {
    backwards[page] = TierPairOfPage(99, 23, page);
    EXPECT_LT(TierPairOfPage(100, 23, page), 23u);  // another batch, between
    EXPECT_LT(TierPairOfPage(99, 24, page), 24u);
  }
  EXPECT_EQ(backwards, inOrder);
  auto elsewhere = std::async(std::launch::async, [] { return PairsOfPages(99, 23, 0, 100); });
  EXPECT_EQ(elsewhere.get(), inOrder);
  EXPECT_NE(PairsOfPages(100, 23, 0, 23), PairsOfPages(99, 23, 0, 23));
}

}  // namespace
}  // namespace kestrune
