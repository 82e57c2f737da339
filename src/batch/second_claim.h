#pragma once

#include <QStringList>
#include <memory>

#include "batch_plan.h"
#include "files/output_directory.h"
#include "files/safe_file.h"

namespace kestrune {

// Claims the plan's second for this run alone: takes its first page's
// name in `directory` (held open) with an empty placeholder made by
// O_CREAT | O_EXCL, before any page, and where another batch took it first,
// moves the plan on to the next second whose names are free (FreeStartTime,
// the directory read anew) and tries again. Batches started at once into one
// folder so each get a second of their own: a page of one never meets a page
// of another, since pages that could share a name share the first page's.
// Returns the first page's file, to be written and committed as page 0.
// Throws FileError when the name cannot be made for another reason.
std::unique_ptr<SafeFile> ClaimSecond(BatchPlan& plan, const OutputDirectory& directory, const QStringList& otherFiles);

}  // namespace kestrune
