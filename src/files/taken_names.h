#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "page_names.h"

namespace kestrune {

// Checks, before the first page, that the batch would replace nothing it did
// not write (`pages`: the names of its pages, none when it writes no pages):
// no name of its other files (the key, the PDF, the player) is taken by
// anything, a link, a socket, another user's FIFO or device or a directory
// included; standard output and the user's own FIFOs and devices
// (OutputTarget) are written into, not replaced, and pass. The pages' names
// were chosen free (FreeStartTime), answer pages' too. With `overwrite` taken names are fine,
// but a directory under a page's or an answer page's name still stops the batch, since nothing may
// replace it; the directory is read once for that, so a count of millions
// costs no more than one. Throws ArgumentsMeetFiles naming the first such
// page, or the first taken file.
void CheckNamesFree(const std::optional<PageNames>& pages, const std::vector<QString>& otherFiles, bool overwrite);

}  // namespace kestrune
