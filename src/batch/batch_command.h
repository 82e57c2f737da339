#pragma once

#include <QStringList>

namespace kestrune {

// Exit statuses of kestrune-batch.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;     // a page or the key could not be made
inline constexpr int kExitBadArguments = 2;

// The whole program after start-up: reads the arguments, makes the pages and
// the key, reports errors on standard error. Needs a QGuiApplication.
int RunBatchCommand(const QStringList& arguments);

}  // namespace kestrune
