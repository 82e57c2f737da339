#pragma once

#include <array>
#include <cstdint>

namespace kestrune {

// The sides a page may have, in pixels, smallest first: the window's "Size"
// items and the batch's --size both come from here.
inline constexpr std::array<std::int32_t, 3> kPageSizes{512, 768, 1024};

}  // namespace kestrune
