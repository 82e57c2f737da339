#include "window_font.h"

#include <QFontMetrics>
#include <cmath>

#include "form_layout.h"
#include "puzzle/font_families.h"
#include "puzzle/page_font.h"

namespace kestrune {

QFont WindowFont(int logicalDpi) {
  QFont font(InstalledOrFallback(kWindowFontFamily, kFallbackWindowFontFamily, kFallbackWindowFontPackage));
  font.setPixelSize(static_cast<int>(std::lround(double{kDesignTextHeight} * logicalDpi / kStandardDpi)));
  return font;
}

int MeasuredTextHeight(const QFont& font) {
  // A text extent's height is the font's cell height, whatever the text.
  return QFontMetrics(font).height();
}

}  // namespace kestrune
