#pragma once

#include <QString>
#include <vector>

#include "batch_plan.h"

namespace kestrune {

// Checks, before the first page, that the batch would replace nothing it did
// not write: no page name and no name of its other files (the key, the PDF)
// is taken by anything, a link, a socket, another user's FIFO or device or a
// directory included; standard output and the user's own FIFOs and devices
// (OutputTarget) are written into, not replaced, and pass. With
// `overwrite` taken names are fine, but a directory under a page's name still
// stops the batch, since nothing may replace it. Throws UsageError naming the
// first taken page, then the first taken file. The directory is read once,
// so a count of millions costs no more than one.
void CheckNamesFree(const BatchPlan& plan, const std::vector<QString>& otherFiles, bool overwrite);

}  // namespace kestrune
