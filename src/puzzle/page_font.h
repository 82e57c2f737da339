#pragma once

#include <QFont>
#include <QString>

#include "grid_layout.h"

class QPaintDevice;

namespace kestrune {

// The page is drawn in the raster font "Terminal" where it exists; elsewhere in
// Unifont, a bitmap design with glyphs for every built-in pair. Both are drawn
// without anti-aliasing so a page holds only black and white pixels.
inline constexpr char kPageFontFamily[] = "Terminal";
inline constexpr char kFallbackPageFontFamily[] = "Unifont";
inline constexpr char kFallbackPageFontPackage[] = "fonts-unifont";

// Whether a font family is installed, whatever the case of its name.
bool IsFontInstalled(const QString& family);

// The page font for a screen of the given logical resolution. Throws Error when
// neither family is installed. Needs a QGuiApplication.
QFont PageFont(int logicalDpi);

// Pixel size of the font: "Terminal" at 11 points; Unifont at its native 16 px,
// scaled by whole multiples only, since in between its strokes smear.
int PageFontPixelSize(bool isTerminal, int logicalDpi);

// One text-extent measurement: the advance width of the whole string and the
// font's cell height, the same for every string, the empty one included.
TextSize MeasureText(const QFont& font, const QString& text, QPaintDevice* device);

}  // namespace kestrune
