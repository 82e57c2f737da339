#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "page_names.h"

namespace kestrune {

// Calls `name` with each name in `directory`, read once; with none when it
// does not exist yet (it is made later, empty then). Throws UsageError when
// it cannot be read.
void ReadNames(const QString& directory, const std::function<void(const QString& name)>& name);

// The first second from `from` on that is not among `takenSeconds` (as
// OutputSecond writes them). Each taken one rules out one second, so the
// search ends within as many steps as there are taken ones.
QDateTime FirstFreeSecond(const QSet<QString>& takenSeconds, const QDateTime& from);

// The start time that gives the pages `pages` names no file has: its own,
// or the first later second whose names are all free. The output directory is
// read once; the names of the batch's other files (`otherFiles`: the key, the
// PDF, the player) count where they lie in it.
QDateTime FreeStartTime(const PageNames& pages, const QStringList& otherFiles);

}  // namespace kestrune
