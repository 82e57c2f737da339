#pragma once

#include <cstdint>

#include "page_pairs.h"

namespace kestrune {

// Checks, before anything is written, that every page of `pairs` at `size`
// pixels a side is a puzzle that can be solved: it holds a cell, and its odd
// cell looks different from the others. Throws UsageError naming
// the reason. The window draws such pages all the same; a batch of them would
// only fill a directory with pages nobody can solve.
void CheckSolvable(const PagePairs& pairs, std::int32_t size);

}  // namespace kestrune
