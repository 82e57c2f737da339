#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>

class QFont;
class QString;

namespace kestrune {

// A text drawn black on a white canvas large enough that its ink touches no
// edge: where a font's idea of the ink falls short (zero-width vowel signs
// draw a whole character's width left of their position), the room around it
// grows until the ink is whole.
struct TextCanvas {
  QImage canvas;  // the page's format and the resolution of `pageLike`
  QPoint origin;  // where the canvas's top-left lies from the text's top-left
  QRect ink;      // within the canvas; empty for a text without ink
};

// The ink of a drawn canvas; nothing when the drawing is not one the caller
// can take (shades of grey, say).
using InkFinder = std::function<std::optional<QRect>(const QImage& canvas)>;

// Draws `text` in `font` with its top-left at the origin of a text box
// `advance` wide and a line high. Nothing when `inkOf` takes no drawing, when
// the ink reaches the edge of the most room looked at, or when that room
// would be a raster larger than the largest page (an engine that cannot place
// a script's glyphs says they lie 100,000 pixels away). Throws
// OutOfMemoryError when a smaller raster cannot be had.
std::optional<TextCanvas> DrawTextWithRoom(const QFont& font, const QString& text, int advance, const QImage& pageLike,
                                           const InkFinder& inkOf);

}  // namespace kestrune
