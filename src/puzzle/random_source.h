#pragma once

#include <chrono>
#include <cstdint>

namespace kestrune {

// The classic linear congruential generator the page's odd cell is drawn from.
// Kept bit-exact so that a seed always gives the same sequence of pages.
class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 0) : state_(seed) {}

  // Advances the state, then maps it onto [0, n); always 0 for n == 0.
  std::uint32_t Draw(std::uint32_t n) {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<std::uint32_t>((std::uint64_t{state_} * n) >> 32);
  }

  std::uint32_t State() const { return state_; }

  // Moves on as `draws` draws would, in O(log draws) steps, so that page n of
  // a batch is planned without drawing for the pages before it.
  void Skip(std::uint64_t draws);

 private:
  static constexpr std::uint32_t kMultiplier = 134775813u;  // 0x08088405
  static constexpr std::uint32_t kIncrement = 1u;
  std::uint32_t state_;
};

// Milliseconds elapsed since midnight UTC of the day of `now`.
std::uint32_t SeedFromTime(std::chrono::system_clock::time_point now);

// The seed a new window or batch starts from when none is given.
inline std::uint32_t SeedFromClock() { return SeedFromTime(std::chrono::system_clock::now()); }

}  // namespace kestrune
