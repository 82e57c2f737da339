#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// The one of `names` that `typed` most likely misspells, as git and GNU tools
// suggest it, case aside: the only one it begins, else the only nearest
// within a letter or two (a letter wrong, missing, added, or two swapped; two
// only for names of six letters and more). None where nothing is that near or
// two are equally near.
std::optional<std::string> NearestName(std::string_view typed, const std::vector<std::string>& names);

}  // namespace kestrune
