#pragma once

#include <QString>

#include "batch_options.h"
#include "batch_plan.h"

namespace kestrune {

// Checks, before anything is written, that each file system the batch writes
// to has room for what it will write there: the pages (the first page's
// files times the count), the key, the PDF and the player, each estimated
// from what its first page makes. Where a file system has room for the most
// a batch of this shape could take, nothing is drawn for it. Throws
// ArgumentsMeetFiles with both figures where the room is short.
void CheckRoomFor(const BatchPlan& plan, const BatchOptions& options);

}  // namespace kestrune
