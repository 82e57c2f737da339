#include "output_path.h"

namespace kestrune {

QString OutputFileName(const QDateTime& localTime) {
  return QStringLiteral("kestrune") + localTime.toString(QStringLiteral("MMddHHmmss")) +
         QStringLiteral(".jpg");
}

QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime) {
  const QString name = OutputFileName(localTime);
  return directoryText.isEmpty() ? name : directoryText + kPathSeparator + name;
}

QString MakeOutputPath(const QString& directoryText) {
  return MakeOutputPath(directoryText, QDateTime::currentDateTime());
}

}  // namespace kestrune
