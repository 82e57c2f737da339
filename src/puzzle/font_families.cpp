#include "font_families.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QStringList>

#include "errors/error.h"
#include "errors/messages.h"

namespace kestrune {

namespace {

bool SameFamily(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Whether the font Qt draws for `family` names itself so in its own file.
// Where the font has a family name in the locale's language, fontconfig gives
// Qt that one alone ("IPA明朝" for IPAMincho under ja_JP.UTF-8), so Qt's
// lists and QFontInfo no longer show the name the file gives in English.
bool DrawnFontIsNamed(const QString& family) { return FontIsFamily(QFont(family), family); }

}  // namespace

bool FontIsFamily(const QFont& font, const QString& family) {
  return SameFamily(QFontInfo(font).family(), family) || SameFamily(QRawFont::fromFont(font).familyName(), family);
}

bool IsFontInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive) || DrawnFontIsNamed(family);
}

bool IsFontFamilyResolved(const QString& family) {
  return IsFontInstalled(family) && (SameFamily(QFontInfo(QFont(family)).family(), family) || DrawnFontIsNamed(family));
}

bool IsPageFontFamily(const QString& family) {
  return family.compare(QString::fromUtf8(kPageFontFamily), Qt::CaseInsensitive) == 0 ||
         family.compare(QString::fromUtf8(kFallbackPageFontFamily), Qt::CaseInsensitive) == 0;
}

QString InstalledOrFallback(const char* family, const char* fallback, const char* fallbackPackage) {
  QString wanted = QString::fromUtf8(family);
  // Returns the name as passed in, whatever case the database lists it in.
  if (IsFontInstalled(wanted)) return wanted;
  QString other = QString::fromUtf8(fallback);
  if (!IsFontInstalled(other)) throw Error(messages::FontMissing(other, QString::fromUtf8(fallbackPackage)));
  return other;
}

}  // namespace kestrune
