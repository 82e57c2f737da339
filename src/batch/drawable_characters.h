#pragma once

#include <QFont>
#include <QString>
#include <span>

namespace kestrune {

// Checks that `font` draws each of `characters` with a glyph of its own (but
// white space, marks and format characters): a page of texts drawn as the font's
// missing-glyph box has no odd cell to find. Throws OutOfMemoryError where
// the font could not be loaded at all, and UsageError naming the first
// character without a glyph and the font.
void CheckDrawable(const QFont& font, std::span<const char32_t> characters);
void CheckDrawable(const QFont& font, const QString& text);

}  // namespace kestrune
