/*
 * Builds output paths by joining strings, from a directory text and a local time, without touching
 * the disk.
 */
#include "output_path.h"

namespace kestrune {

// 5 March, 14:07:09 gives 0305140709; with no year or milliseconds, two calls within one second
// give the same stamp.
QString OutputStamp(const QDateTime& localTime) { return localTime.toString(QStringLiteral("MMddHHmmss")); }

QString OutputFileName(const QDateTime& localTime, const QString& prefix) {
  return prefix + OutputStamp(localTime) + kOutputExtension;
}

QString JoinOutputPath(const QString& directoryText, const QString& fileName) {
  // Without the empty case, the path would start with the separator and point at the root
  // directory.
  return directoryText.isEmpty() ? fileName : directoryText + kPathSeparator + fileName;
}

QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime) {
  return JoinOutputPath(directoryText, OutputFileName(localTime));
}

QString MakeOutputPath(const QString& directoryText) {
  return MakeOutputPath(directoryText, QDateTime::currentDateTime());
}

}  // namespace kestrune
