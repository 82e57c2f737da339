#pragma once

#include <QFont>
#include <QString>

#include "font_families.h"
#include "grid_layout.h"

class QPaintDevice;

namespace kestrune {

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
