#include "page_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "errors/error.h"
#include "errors/messages.h"

namespace kestrune {

bool IsFontInstalled(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

int PageFontPixelSize(bool isTerminal, int logicalDpi) {
  if (isTerminal) return static_cast<int>(std::lround(11.0 * logicalDpi / 72.0));
  return 16 * std::max(1, static_cast<int>(std::lround(logicalDpi / 96.0)));
}

QFont PageFont(int logicalDpi) {
  const bool terminal = IsFontInstalled(kPageFontFamily);
  const QString family = terminal ? kPageFontFamily : kFallbackPageFontFamily;
  if (!terminal && !IsFontInstalled(family)) {
    throw Error(messages::FontMissing(family, kFallbackPageFontPackage));
  }
  QFont font(family);
  font.setPixelSize(PageFontPixelSize(terminal, logicalDpi));
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  // No anti-aliasing keeps the page two-coloured; no merging keeps every glyph
  // from this one font, so a missing glyph cannot sneak in from elsewhere.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  return font;
}

TextSize MeasureText(const QFont& font, const QString& text, QPaintDevice* device) {
  const QFontMetrics metrics(font, device);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace kestrune
