#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kestrune::test {

// The whole file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

// Creates or truncates the file and writes the bytes; false on any failure.
bool WriteAll(const QString& path, const QByteArray& bytes);

// Everything in a directory, by name: temporary, hidden and special files
// included, so that a check for leftovers misses nothing.
QStringList Entries(const QString& directory);

}  // namespace kestrune::test
