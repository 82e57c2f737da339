#pragma once

#include <QString>

#include "batch_plan.h"
#include "batch_runner.h"
#include "files/safe_file.h"

namespace kestrune {

// The player's file in the pages' directory.
QString BatchPlayerPath(const QString& directory);

// Writes the player (index.html) of the pages `made` saved, under `title`,
// into `file` (made in the pages' directory, held open) and commits it.
void WriteBatchPlayer(SafeFile& file, const BatchPlan& plan, const PagesMade& made, const QString& title);

}  // namespace kestrune
