#pragma once

#include <QString>

#include "batch_plan.h"
#include "batch_runner.h"
#include "files/safe_file.h"

namespace kestrune {

// The player's file in the pages' directory.
QString BatchPlayerPath(const QString& directory);

// The player (index.html) of the pages `made` saved, under `title`.
QByteArray BatchPlayerDocument(const BatchPlan& plan, const PagesMade& made, const QString& title);

// Writes the player of the pages `made` saved, under `title`.
void WriteBatchPlayer(const QString& path, ExistingFile existing, const BatchPlan& plan, const PagesMade& made,
                      const QString& title);

}  // namespace kestrune
