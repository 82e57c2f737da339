#include "output_path.h"

#include <algorithm>

namespace kestrune {

QString OutputStamp(const QDateTime& localTime) { return localTime.toString(QStringLiteral("MMddHHmmss")); }

QString OutputFileName(const QDateTime& localTime, const QString& prefix) {
  return prefix + OutputStamp(localTime) + kOutputExtension;
}

QString JoinOutputPath(const QString& directoryText, const QString& fileName) {
  return directoryText.isEmpty() ? fileName : directoryText + kPathSeparator + fileName;
}

bool IsOutputFileName(const QByteArray& name) {
  const QByteArray stamp = name.mid(sizeof kOutputNamePrefix - 1, kOutputStampDigits);
  return name.size() ==
             static_cast<qsizetype>(sizeof kOutputNamePrefix - 1 + kOutputStampDigits) + kOutputExtension.size() &&
         name.startsWith(kOutputNamePrefix) && name.endsWith(kOutputExtension.data()) &&
         std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime) {
  return JoinOutputPath(directoryText, OutputFileName(localTime));
}

QString MakeOutputPath(const QString& directoryText) {
  return MakeOutputPath(directoryText, QDateTime::currentDateTime());
}

}  // namespace kestrune
