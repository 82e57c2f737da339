#include "random_source.h"

namespace kestrune {

std::uint32_t SeedFromTime(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch());
  const auto sinceMidnight = sinceEpoch - floor<days>(sinceEpoch);
  return static_cast<std::uint32_t>(sinceMidnight.count());
}

}  // namespace kestrune
