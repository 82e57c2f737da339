#pragma once

#include <QString>

namespace kestrune {

// Checks --out before anything is made: an existing directory this process
// can write into, or one that can be made together with its missing parents.
// Throws UsageError with the reason.
void CheckOutputDirectory(const QString& directory);

// Makes `directory` and its missing parents. If the system refuses one, the
// directories made so far are removed again and UsageError says why.
void MakeOutputDirectory(const QString& directory);

// Whether `directory` is missing now and will be made by
// MakeOutputDirectory(outDirectory): the output directory or a missing parent.
bool MadeWithOutputDirectory(const QString& directory, const QString& outDirectory);

// The longest file name the file system takes where `path` would go.
long LongestFileName(const QString& path);

}  // namespace kestrune
