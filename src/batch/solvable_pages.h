#pragma once

#include "page_pairs.h"
#include "puzzle/page_shape.h"

namespace kestrune {

// Checks, before anything is written, that every page of `pairs` of `size`
// is a puzzle that can be solved: it holds a cell, and its odd
// cell looks different from the others. Throws UsageError naming
// the reason. The window draws such pages all the same; a batch of them would
// only fill a directory with pages nobody can solve.
void CheckSolvable(const PagePairs& pairs, const PageShape& size);

}  // namespace kestrune
