#include "window_font.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

#include "form_layout.h"
#include "puzzle/errors/error.h"
#include "puzzle/errors/messages.h"
#include "puzzle/page_font.h"

namespace kestrune {

namespace {

inline constexpr int kDesignDpi = 96;

}  // namespace

QFont WindowFont(int logicalDpi) {
  QString family = QString::fromUtf8(kWindowFontFamily);
  if (!IsFontInstalled(family)) {
    family = kFallbackWindowFontFamily;
    if (!IsFontInstalled(family)) throw Error(messages::FontMissing(family, kFallbackWindowFontPackage));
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
