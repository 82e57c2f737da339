/*
 * Pins the random number generator to exact values, since the same seed must give the same puzzle.
 * Draw is checked for both its result and the state it leaves, Skip against repeated draws and
 * against itself in parts, and SeedFromTime against known times of day.
 */
#include "puzzle/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrune {
namespace {

struct Step {
  std::uint32_t n;
  std::uint32_t expectedValue;
  std::uint32_t expectedState;
};

struct SequenceCase {
  const char* name;
  std::uint32_t seed;
  std::vector<Step> steps;
};

// Values worked out by hand from s <- s * 134775813 + 1 (mod 2^32), value = (s * n) >> 32.
TEST(RandomSource, KnownSequencesFromFixedSeeds) {
  // Later cases start from the state an earlier one ended in, so they continue one sequence. In
  // the 525-cell case the first state is 1655067934, and 1655067934 * 525 / 2^32 is about 202.3,
  // hence 202.
  const std::vector<SequenceCase> cases = {
      {"seed zero", 0, {{100, 0, 1}, {100, 3, 134775814}, {100, 86, 3698175007u}}},
      {"a 525-cell page", 12345, {{525, 202, 1655067934}, {525, 151, 1242767767}, {525, 41, 342459380}}},
      {"state wraps around", 0xFFFFFFFFu, {{10, 9, 4160191484u}}},
      {"empty range still advances", 4160191484u, {{0, 0, 866343917}}},
      {"range of 2^31 keeps the high bits", 866343917, {{0x80000000u, 1115652049, 2231304098u}}},
      {"largest range", 2231304098u, {{0xFFFFFFFFu, 567969322, 567969323}}},
  };
  for (const SequenceCase& sequence : cases) {
    RandomSource random(sequence.seed);
    for (const Step& step : sequence.steps) {
      EXPECT_EQ(random.Draw(step.n), step.expectedValue) << sequence.name;
      EXPECT_EQ(random.State(), step.expectedState) << sequence.name;
    }
  }
}

// Skipping is the shortcut for drawing: the same state as that many draws.
TEST(RandomSource, SkippingDrawsLeavesTheStateThoseDrawsWould) {
  for (const std::uint32_t seed : {0u, 12345u, 0xFFFFFFFFu}) {
    RandomSource drawing(seed);
    for (std::uint64_t draws = 0; draws <= 1000; ++draws) {
      RandomSource skipping(seed);
      skipping.Skip(draws);
      // Compared before the draw below, so the first round checks that skipping nothing keeps the
      // seed.
      ASSERT_EQ(skipping.State(), drawing.State()) << seed << " after " << draws;
      // The range is arbitrary, because the state moves on the same way for each range, even an
      // empty one.
      drawing.Draw(7);
    }
  }
  const struct {
    const char* name;
    std::uint64_t first;
    std::uint64_t second;
  } splits[] = {
      {"2^31 - 2 in two parts", 1234567, 2147483646 - 1234567},
      {"across 2^32", 0xFFFFFFF0u, 0x20},
      {"both large", 3000000000u, 3000000000u},
  };
  // The sums are formed in 64 bits and two of them pass 2^32. As states repeat after 2^32 draws,
  // 0xFFFFFFF0 + 0x20 has to end where 16 draws would.
  for (const auto& split : splits) {
    RandomSource inParts(99);
    inParts.Skip(split.first);
    inParts.Skip(split.second);
    RandomSource atOnce(99);
    atOnce.Skip(split.first + split.second);
    EXPECT_EQ(inParts.State(), atOnce.State()) << split.name;
  }
  // Multiplier 1 mod 4 and an odd increment: every state comes back after
  // exactly 2^32 draws, and not after half of them.
  RandomSource full(2024);
  full.Skip(std::uint64_t{1} << 32);
  EXPECT_EQ(full.State(), 2024u);
  RandomSource half(2024);
  half.Skip(std::uint64_t{1} << 31);
  EXPECT_NE(half.State(), 2024u);
}

// 12:34:56.789 is 43200000 + 2040000 + 56000 + 789 = 45296789. The last millisecond of a day,
// 86399999, is the largest seed and fits easily in 32 bits.
TEST(RandomSource, SeedIsMillisecondsSinceUtcMidnight) {
  using namespace std::chrono;
  const sys_days day = year{2026} / December / 23;
  const struct {
    system_clock::duration sinceMidnight;
    std::uint32_t expected;
  } cases[] = {
      {hours{0}, 0},
      {hours{12} + minutes{34} + seconds{56} + milliseconds{789}, 45296789},
      {hours{23} + minutes{59} + seconds{59} + milliseconds{999}, 86399999},
      // Sub-millisecond parts are dropped, not rounded.
      {seconds{1} + microseconds{999}, 1000},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(SeedFromTime(system_clock::time_point{day} + row.sinceMidnight), row.expected);
  }
}

}  // namespace
}  // namespace kestrune
