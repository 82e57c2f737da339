#pragma once

#include <QString>

namespace kestrune {

// Makes `path` the process's current directory, or throws an Error whose text
// names why the system refused it.
void EnterDirectory(const QString& path);

}  // namespace kestrune
