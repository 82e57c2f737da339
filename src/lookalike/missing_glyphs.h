#pragma once

#include <QFont>
#include <optional>
#include <span>

namespace kestrune {

// Whether `font` was loaded at all: where fontconfig or the font file could
// not be had (memory running short), Qt draws every character as the same
// box, and no character of the scripts every page font covers has a glyph.
bool FontLoaded(const QFont& font);

// The first of `characters` that `font` cannot draw: one without a glyph of
// the font's own, but for white space, marks and format characters (joiners,
// zero-width spaces), which are drawn as part of the characters around them or
// not at all.
std::optional<char32_t> FirstWithoutGlyph(const QFont& font, std::span<const char32_t> characters);

}  // namespace kestrune
