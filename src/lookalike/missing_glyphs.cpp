#include "missing_glyphs.h"

#include <QChar>

#include "glyph_bits.h"

namespace kestrune {

namespace {

// A character that has no glyph of its own to draw: white space, a mark, or
// a format character (a joiner, a zero-width space).
bool DrawnWithOthers(char32_t character) {
  if (QChar::isSpace(character)) return true;
  switch (QChar::category(character)) {
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool FontLoaded(const QFont& font) {
  // A Latin capital, a hiragana and a kanji: a page font has at least one.
  for (const char32_t probe : {U'A', U'\u3042', U'\u4E00'}) {
    if (HasOwnGlyph(font, probe)) return true;
  }
  return false;
}

std::optional<char32_t> FirstWithoutGlyph(const QFont& font, std::span<const char32_t> characters) {
  for (const char32_t character : characters) {
    if (!DrawnWithOthers(character) && !HasOwnGlyph(font, character)) return character;
  }
  return std::nullopt;
}

}  // namespace kestrune
