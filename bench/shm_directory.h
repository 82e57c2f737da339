#pragma once

#include <QTemporaryDir>

namespace kestrune {

// A scratch directory in memory-backed storage, so that benchmarks of saving
// measure the program and not the disk.
inline QTemporaryDir ShmDirectory() { return QTemporaryDir(QStringLiteral("/dev/shm/kestrune-bench-XXXXXX")); }

}  // namespace kestrune
