/*
 * Draws characters one by one in a font, as black-and-white bits or as grey levels. Both functions
 * drop failed and blank drawings, so the result keeps the input's order but may be shorter.
 */
#include "drawn_characters.h"

#include <QString>

namespace kestrune {

std::vector<DrawnCharacter> DrawCharacters(const QFont& font, std::span<const char32_t> characters) {
  std::vector<DrawnCharacter> drawn;
  drawn.reserve(characters.size());
  for (const char32_t code : characters) {
    // A character the font lacks could come from a fallback font or as a placeholder box.
    if (!HasOwnGlyph(font, code)) continue;
    std::optional<GlyphBits> glyph = GlyphBits::Draw(font, QString::fromUcs4(&code, 1));
    if (glyph && glyph->InkPixels() > 0) drawn.push_back({code, std::move(*glyph)});
  }
  return drawn;
}

std::vector<DrawnGreyCharacter> DrawGreyCharacters(const QFont& font, std::span<const char32_t> characters) {
  std::vector<DrawnGreyCharacter> drawn;
  drawn.reserve(characters.size());
  for (const char32_t code : characters) {
    if (!HasOwnGlyph(font, code)) continue;
    std::optional<GlyphLevels> glyph = GlyphLevels::Draw(font, QString::fromUcs4(&code, 1));
    if (glyph && glyph->HasInk()) drawn.push_back({code, std::move(*glyph)});
  }
  return drawn;
}

}  // namespace kestrune
