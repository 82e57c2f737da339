/*
 * Builds the list of text pairs that a batch's pages show and picks one for each page.
 * PagePairsFor either wraps the one pair of the options or ranks the characters and keeps those of
 * the wanted difficulty. Drawings are made on construction, so later calls only look them up.
 */
#include "page_pairs.h"

#include <algorithm>

#include "batch_messages.h"
#include "errors/usage_error.h"
#include "lookalike/difficulty.h"
#include "lookalike/drawn_characters.h"
#include "lookalike/glyph_bits.h"
#include "tier_order.h"

namespace kestrune {

namespace {

std::optional<std::int32_t> DifferingPixelsOf(const PuzzleTexts& texts, const QFont& font) {
  const std::optional<GlyphBits> base = GlyphBits::Draw(font, texts.baseText);
  const std::optional<GlyphBits> odd = GlyphBits::Draw(font, texts.oddText);
  if (!base || !odd) return std::nullopt;
  return DifferingPixels(*base, *odd);
}

// A code above U+FFFF becomes two QChars, so the string's length may be 2.
QString Text(char32_t code) { return QString::fromUcs4(&code, 1); }

}  // namespace

PagePairs::PagePairs(const PageDrawing& drawing)
    : pairs_{{drawing, DifferingPixelsOf(drawing.Texts(), drawing.Font())}}, tiered_(false) {}

PagePairs::PagePairs(const std::vector<LookAlikePair>& pairs, const QFont& font) : tiered_(true) {
  pairs_.reserve(pairs.size());
  for (const LookAlikePair& pair : pairs) {
    // The ranking has already counted the differing pixels, so they are taken over, not measured
    // again.
    pairs_.push_back({PageDrawing({Text(pair.base), Text(pair.odd)}, font), pair.differingPixels});
  }
}

std::size_t PagePairs::PairOf(std::uint32_t seed, std::uint64_t page) const {
  // The choice depends on the number of pairs too, so the same seed may give other pairs when the
  // tier changes size.
  return tiered_ ? TierPairOfPage(seed, pairs_.size(), page) : 0;
}

bool PagePairs::DrawsOnAnyThread() const {
  return std::ranges::all_of(pairs_, [](const Pair& pair) { return pair.drawing.DrawsOnAnyThread(); });
}

PagePairs PagePairsFor(const BatchOptions& options, const QFont& font) {
  if (!options.difficulty) return PageDrawing(options.texts, font);
  const PairRanking ranking = RankCharacters(font, options.pairCharacters);
  const std::vector<LookAlikePair> pairs = PairsOfDifficulty(ranking, *options.difficulty, font.pixelSize());
  // Guards the constructor's need for at least one pair to choose from.
  if (pairs.empty()) throw UsageError(batch_messages::NoPairsOfDifficulty(*options.difficulty, options.pairsFrom));
  return {pairs, font};
}

}  // namespace kestrune
