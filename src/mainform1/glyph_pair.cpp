/*
 * Builds the list of glyph choices once and hands out the same vector on each call.
 */
#include "glyph_pair.h"

#include "puzzle/builtin_pairs.h"

namespace kestrune {

namespace {

std::vector<GlyphPair> MakeGlyphPairs() {
  std::vector<GlyphPair> pairs;
  pairs.reserve(kBuiltinPairs.size() + 1);
  for (const BuiltinPair& pair : kBuiltinPairs) {
    // The number is taken before the push, so the first pair gets RadioButton1; these names must
    // match the layout's rows.
    pairs.push_back({QStringLiteral("RadioButton%1").arg(pairs.size() + 1), pair.Caption(), pair.Texts()});
  }
  pairs.push_back(
      {QStringLiteral("RadioButton%1").arg(pairs.size() + 1), QStringLiteral("custom setting"), std::nullopt});
  return pairs;
}

}  // namespace

const std::vector<GlyphPair>& GlyphPairs() {
  static const std::vector<GlyphPair> pairs = MakeGlyphPairs();
  return pairs;
}

}  // namespace kestrune
