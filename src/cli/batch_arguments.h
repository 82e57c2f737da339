#pragma once

#include <QStringList>

#include "batch/batch_options.h"

namespace kestrune {

enum class BatchAction { Run, ShowHelp, ShowVersion, ListPairs };

struct BatchCommand {
  BatchAction action = BatchAction::Run;
  BatchOptions options;      // for Run
  PairListOptions pairList;  // for ListPairs
};

// Reads the command line (arguments[0] is the program) into a command and
// checks its values and their combinations, everything but the file system.
// `cores` is what --jobs is when not given, and the most it can be. Throws
// UsageError.
BatchCommand ParseBatchArguments(const QStringList& arguments, int cores);

// Checks, before any work, what the run's options ask of the file system:
// that the output directory is writable or can be made, that the key and the
// PDF can be written, and that they are not one file. Throws UsageError.
void CheckBatchOutputs(const BatchOptions& options);

// Checks that the longest page name --name gives, counter included, is one
// the file system of the output directory takes. Throws UsageError.
void CheckNamePrefix(const BatchOptions& options);

}  // namespace kestrune
