#pragma once

#include <QString>

namespace kestrune {

// Makes a confirmed directory exist, with every missing parent; throws
// Error(kCannotCreateDirectory) when that cannot be done.
void PerformCreate(const QString& path);

}  // namespace kestrune
