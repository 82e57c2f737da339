#include "window_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

#include "form_layout.h"
#include "puzzle/error.h"
#include "puzzle/messages.h"

namespace kestrune {

namespace {

inline constexpr int kDesignDpi = 96;

bool IsInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QFont WindowFont(int logicalDpi) {
  QString family = QString::fromUtf8(kWindowFontFamily);
  if (!IsInstalled(family)) {
    family = kFallbackWindowFontFamily;
    if (!IsInstalled(family)) throw Error(messages::FontMissing(family, kFallbackWindowFontPackage));
  }
  QFont font(family);
  font.setPixelSize(static_cast<int>(std::lround(double{kDesignTextHeight} * logicalDpi / kDesignDpi)));
  return font;
}

int MeasuredTextHeight(const QFont& font) {
  // A text extent's height is the font's cell height, whatever the text.
  return QFontMetrics(font).height();
}

}  // namespace kestrune
