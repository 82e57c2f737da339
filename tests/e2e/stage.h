#pragma once

#include <QString>
#include <QStringList>

namespace kestrune::e2e {

// The prefix that the set-up test installs the build under; the tests use the
// programs and files found there, never those of the build tree.
inline QString StagePrefix() { return QStringLiteral(KESTRUNE_E2E_PREFIX); }

// Every program the build installs into bin/.
inline QStringList InstalledPrograms() { return QStringLiteral(KESTRUNE_E2E_PROGRAMS).split(u':', Qt::SkipEmptyParts); }

}  // namespace kestrune::e2e
