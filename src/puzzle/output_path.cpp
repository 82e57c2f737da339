#include "output_path.h"

#include <algorithm>

namespace kestrune {

namespace {

constexpr char kNameStart[] = "kestrune";
constexpr char kNameEnd[] = ".jpg";
constexpr qsizetype kTimeDigits = 10;

}  // namespace

QString OutputFileName(const QDateTime& localTime) {
  return QLatin1String(kNameStart) + localTime.toString(QStringLiteral("MMddHHmmss")) + QLatin1String(kNameEnd);
}

bool IsOutputFileName(const QByteArray& name) {
  const QByteArray time = name.mid(sizeof kNameStart - 1, kTimeDigits);
  return name.size() == static_cast<qsizetype>(sizeof kNameStart - 1 + kTimeDigits + sizeof kNameEnd - 1) &&
         name.startsWith(kNameStart) && name.endsWith(kNameEnd) &&
         std::all_of(time.begin(), time.end(), [](char c) { return c >= '0' && c <= '9'; });
}

QString MakeOutputPath(const QString& directoryText, const QDateTime& localTime) {
  const QString name = OutputFileName(localTime);
  return directoryText.isEmpty() ? name : directoryText + kPathSeparator + name;
}

QString MakeOutputPath(const QString& directoryText) {
  return MakeOutputPath(directoryText, QDateTime::currentDateTime());
}

}  // namespace kestrune
