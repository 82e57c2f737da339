#pragma once

#include <QFont>

namespace kestrune {

// The window's font (font_families.h) at 12 pixels on a 96-dpi screen, 12 × dpi / 96 rounded on others. Throws Error
// naming the font and its Debian package when neither family is installed.
QFont WindowFont(int logicalDpi);

// How high a text extent of "0" measures in `font`: the font's cell height,
// the same for every text. The window's layout is scaled by it.
int MeasuredTextHeight(const QFont& font);

}  // namespace kestrune
