/*
 * Builds page paths by layering text: the second of a local time, a prefix and the JPEG extension
 * around it, then the directory in front; one test recognises names of that shape with the usual
 * prefix.
 */
#include "output_path.h"

#include <algorithm>

namespace kestrune {

QString OutputSecond(const QDateTime& localTime) { return localTime.toString(QStringLiteral("MMddHHmmss")); }

QString OutputFileName(const QDateTime& localTime, const QString& prefix) {
  return prefix + OutputSecond(localTime) + kOutputExtension;
}

QString JoinOutputPath(const QString& directoryText, const QString& fileName) {
  return directoryText.isEmpty() ? fileName : directoryText + kPathSeparator + fileName;
}

bool IsOutputFileName(const QByteArray& name) {
  const QByteArray second = name.mid(sizeof kOutputNamePrefix - 1, kOutputSecondDigits);
  // The exact size, 8 + 10 + 4 = 22 bytes, refuses a short name whose cut second is empty and
  // would pass the digit test. The digits need not form a date: kestrune9999999999.jpg passes.
  return name.size() ==
             static_cast<qsizetype>(sizeof kOutputNamePrefix - 1 + kOutputSecondDigits) + kOutputExtension.size() &&
         name.startsWith(kOutputNamePrefix) && name.endsWith(kOutputExtension.data()) &&
         std::all_of(second.begin(), second.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime) {
  return JoinOutputPath(directoryText, OutputFileName(localTime));
}

QString MakeOutputPath(const QString& directoryText) {
  return MakeOutputPath(directoryText, QDateTime::currentDateTime());
}

}  // namespace kestrune
