/*
 * Refuses a text some character of which the font has no glyph for; a string is first turned into
 * code points and then checked as a span.
 */
#include "drawable_characters.h"

#include <QFontInfo>
#include <QList>

#include "batch_messages.h"
#include "errors/error.h"
#include "errors/usage_error.h"
#include "lookalike/missing_glyphs.h"

namespace kestrune {

void CheckDrawable(const QFont& font, std::span<const char32_t> characters) {
  if (characters.empty()) return;
  // Asked first, so that a font that did not load is reported as memory running out and not as
  // lacking a character.
  if (!FontLoaded(font)) throw OutOfMemoryError();
  if (const std::optional<char32_t> missing = FirstWithoutGlyph(font, characters)) {
    throw UsageError(batch_messages::NoGlyph(QFontInfo(font).family(), *missing));
  }
}

void CheckDrawable(const QFont& font, const QString& text) {
  // UTF-32 makes a character beyond the BMP one entry instead of two surrogates.
  const QList<uint> characters = text.toUcs4();
  CheckDrawable(font, std::span(reinterpret_cast<const char32_t*>(characters.constData()),
                                static_cast<std::size_t>(characters.size())));
}

}  // namespace kestrune
