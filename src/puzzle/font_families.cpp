/*
 * Settles on the first of two font families that Qt's font database lists.
 */
#include "font_families.h"

#include <QFontDatabase>
#include <QStringList>

#include "puzzle/errors/error.h"
#include "puzzle/errors/messages.h"

namespace kestrune {

// The font database needs a QGuiApplication, so one must exist before this is called.
bool IsFontInstalled(const QString& family) { return QFontDatabase::families().contains(family, Qt::CaseInsensitive); }

QString InstalledOrFallback(const char* family, const char* fallback, const char* fallbackPackage) {
  QString wanted = QString::fromUtf8(family);
  // Returns the name as passed in, whatever case the database lists it in.
  if (IsFontInstalled(wanted)) return wanted;
  QString other = QString::fromUtf8(fallback);
  if (!IsFontInstalled(other)) throw Error(messages::FontMissing(other, QString::fromUtf8(fallbackPackage)));
  return other;
}

}  // namespace kestrune
