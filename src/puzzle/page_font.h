#pragma once

#include <QFont>
#include <QString>

#include "font_families.h"
#include "grid_layout.h"

class QPaintDevice;

namespace kestrune {

// A standard screen's resolution: the window's design, and the batch's pages.
inline constexpr int kStandardDpi = 96;

// The page font for a screen of the given logical resolution. Throws Error when
// neither family is installed. Needs a QGuiApplication.
QFont PageFont(int logicalDpi);

// The pixel sizes a chosen page font may have, both included.
inline constexpr int kSmallestGlyphSize = 8;
inline constexpr int kLargestGlyphSize = 256;

// A page font other than the default: a family (empty: the default's) and a
// pixel size (0: the default's).
struct PageFontChoice {
  QString family;
  int pixelSize = 0;

  bool IsDefault() const { return family.isEmpty() && pixelSize == 0; }
};

// PageFont with `choice` applied. The default's families ("Terminal",
// Unifont) stay black and white at any size; any other family is drawn with
// grey anti-aliasing (never coloured), as its designer meant. The family must
// be installed (IsFontFamilyResolved). Needs a QGuiApplication.
QFont PageFont(const PageFontChoice& choice, int logicalDpi);

// Pixel size of the font: "Terminal" at 11 points; Unifont at its native 16 px,
// scaled by whole multiples only, since in between its strokes smear.
int PageFontPixelSize(bool isTerminal, int logicalDpi);

// One text-extent measurement: the advance width of the whole string and the
// font's cell height, the same for every string, the empty one included.
TextSize MeasureText(const QFont& font, const QString& text, QPaintDevice* device);

}  // namespace kestrune
