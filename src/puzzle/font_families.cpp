#include "font_families.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include "errors/error.h"
#include "errors/messages.h"

namespace kestrune {

bool IsFontInstalled(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

bool IsFontFamilyResolved(const QString& family) {
  return IsFontInstalled(family) && QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) == 0;
}

bool IsPageFontFamily(const QString& family) {
  return family.compare(QString::fromUtf8(kPageFontFamily), Qt::CaseInsensitive) == 0 ||
         family.compare(QString::fromUtf8(kFallbackPageFontFamily), Qt::CaseInsensitive) == 0;
}

QString InstalledOrFallback(const char* family, const char* fallback, const char* fallbackPackage) {
  QString wanted = QString::fromUtf8(family);
  if (IsFontInstalled(wanted)) return wanted;
  QString other = QString::fromUtf8(fallback);
  if (!IsFontInstalled(other)) throw Error(messages::FontMissing(other, QString::fromUtf8(fallbackPackage)));
  return other;
}

}  // namespace kestrune
