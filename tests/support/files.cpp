/*
 * Reads and writes whole files and lists directories, with an empty or false result for failure.
 */
#include "files.h"

#include <QDir>
#include <QFile>

namespace kestrune::test {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList Entries(const QString& directory) {
  // System brings in broken links, sockets and pipes too.
  return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace kestrune::test
