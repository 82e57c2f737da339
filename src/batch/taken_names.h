#pragma once

#include <QString>
#include <optional>

#include "batch_plan.h"

namespace kestrune {

// Checks, before the first page, that the batch would replace nothing it did
// not write: no page name and no key file name is taken by anything, a link
// or a directory included. With `overwrite` taken names are fine, but a
// directory under a page's name still stops the batch, since nothing may
// replace it. Throws UsageError naming the first taken page, then the key.
// The directory is read once, so a count of millions costs no more than one.
void CheckNamesFree(const BatchPlan& plan, const std::optional<QString>& keyPath, bool overwrite);

}  // namespace kestrune
