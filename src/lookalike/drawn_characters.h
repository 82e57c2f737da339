#pragma once

#include <QFont>
#include <span>
#include <vector>

#include "glyph_bits.h"
#include "glyph_levels.h"

namespace kestrune {

struct DrawnCharacter {
  char32_t code;
  GlyphBits glyph;
};

// Of `characters`, those that `font` draws with a glyph of its own and some
// ink, each drawn as a page cell draws it, in the order given. A glyph
// without ink looks like nothing, so it is no look-alike of anything. Needs
// the thread that may draw text.
std::vector<DrawnCharacter> DrawCharacters(const QFont& font, std::span<const char32_t> characters);

// The same for a font drawn in grey: each character's ink as levels.
struct DrawnGreyCharacter {
  char32_t code;
  GlyphLevels glyph;
};
std::vector<DrawnGreyCharacter> DrawGreyCharacters(const QFont& font, std::span<const char32_t> characters);

}  // namespace kestrune
