#include "random_source.h"

namespace kestrune {

void RandomSource::Skip(std::uint64_t draws) {
  // One step is s -> a s + c; the steps for each bit of `draws` are that map
  // composed with itself: (a, c) twice is (a a, a c + c).
  std::uint32_t multiplier = kMultiplier;
  std::uint32_t increment = kIncrement;
  for (; draws != 0; draws >>= 1) {
    if ((draws & 1u) != 0) state_ = state_ * multiplier + increment;
    increment = increment * multiplier + increment;
    multiplier *= multiplier;
  }
}

std::uint32_t SeedFromTime(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch());
  const auto sinceMidnight = sinceEpoch - floor<days>(sinceEpoch);
  return static_cast<std::uint32_t>(sinceMidnight.count());
}

}  // namespace kestrune
