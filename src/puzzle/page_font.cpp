#include "page_font.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "page_raster.h"

namespace kestrune {

int PageFontPixelSize(bool isTerminal, int logicalDpi) {
  if (isTerminal) return static_cast<int>(std::lround(11.0 * logicalDpi / 72.0));
  return 16 * std::max(1, static_cast<int>(std::lround(logicalDpi / double{kStandardDpi})));
}

QFont PageFont(int logicalDpi) {
  const QString family = InstalledOrFallback(kPageFontFamily, kFallbackPageFontFamily, kFallbackPageFontPackage);
  const bool terminal = family == QString::fromUtf8(kPageFontFamily);
  QFont font(family);
  font.setPixelSize(PageFontPixelSize(terminal, logicalDpi));
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  // No anti-aliasing keeps the page two-coloured; no merging keeps every glyph
  // from this one font, so a missing glyph cannot sneak in from elsewhere.
  font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  // Qt loads a font's engine at its first use. Where that is a text of a
  // script the font has no OpenType tables for (Devanagari in Unifont), the
  // engine it loads measures every character as a 16-pixel box whose ink lies
  // nowhere near it, for every text after; asked about the font itself
  // first, it loads the engine that measures and draws those scripts right.
  const QImage probe = PageProbe();
  QFontMetrics(font, &probe).ascent();
  return font;
}

QFont PageFont(const PageFontChoice& choice, int logicalDpi) {
  QFont font = PageFont(logicalDpi);
  if (!choice.family.isEmpty()) font.setFamily(choice.family);
  if (!choice.family.isEmpty() && !IsPageFontFamily(choice.family)) {
    // Grey, not coloured: a page's pixels are the same on every screen.
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
  }
  if (choice.pixelSize > 0) font.setPixelSize(choice.pixelSize);
  return font;
}

TextSize MeasureText(const QFont& font, const QString& text, QPaintDevice* device) {
  const QFontMetrics metrics(font, device);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

}  // namespace kestrune
