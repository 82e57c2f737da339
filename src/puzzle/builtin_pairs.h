#pragma once

#include <array>

namespace kestrune {

// The four ready-made pairs of look-alike texts, in the order they are offered.
// Plain data, so that headless programs share them with the window.
struct BuiltinPair {
  const char* baseText;
  const char* oddText;
};

inline constexpr std::array<BuiltinPair, 4> kBuiltinPairs{{
    {"ぬ", "め"},  // U+306C, U+3081
    {":", ";"},
    {"I", "1"},    // capital letter I, digit one
    {"露", "霧"},  // U+9732, U+9727
}};

}  // namespace kestrune
