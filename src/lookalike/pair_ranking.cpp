/*
 * Compares characters of equal advance width two by two and finds the most alike. RankCharacters
 * draws them and hands them to one of the two constructors, which pack each glyph into a frame
 * common to its width group, as bits or as grey bytes. After that the packed data is only read:
 * Closest and Where both run through ForEachPair, which measures the pairs afresh on each call and
 * in no ranking order, so both sort what they keep.
 */
#include "pair_ranking.h"

#include <QFont>
#include <algorithm>
#include <bit>
#include <map>

#include "errors/error.h"
#include "missing_glyphs.h"

namespace kestrune {

namespace {

// With distinct codes no two pairs tie on all three fields, so the order is fixed even though the
// sort is not stable.
bool RanksBefore(const LookAlikePair& a, const LookAlikePair& b) {
  return std::tie(a.differingPixels, a.base, a.odd) < std::tie(b.differingPixels, b.base, b.odd);
}

// How many pairs beyond the bound may pile up before they are dropped.
constexpr std::size_t kDropEvery = 4096;

}  // namespace

// The group keeps the input's order, so the lower code may come second; min and max put it first.
LookAlikePair PairRanking::Pair(const WidthGroup& group, std::size_t i, std::size_t j, std::int32_t differingPixels) {
  const char32_t one = group.codes[i];
  const char32_t other = group.codes[j];
  return {std::min(one, other), std::max(one, other), differingPixels};
}

PairRanking::PairRanking(const std::vector<DrawnCharacter>& characters) {
  std::map<std::int32_t, std::vector<const DrawnCharacter*>> byAdvance;
  for (const DrawnCharacter& character : characters) byAdvance[character.glyph.Advance()].push_back(&character);
  for (const auto& [advance, members] : byAdvance) {
    if (members.size() < 2) continue;
    QRect frame;
    // Uniting the ink of the whole group gives a pixel the same bit position in every member,
    // which the word-by-word comparison depends on.
    for (const DrawnCharacter* member : members) frame |= member->glyph.InkRect();
    WidthGroup& group = groups_.emplace_back();
    group.advance = advance;
    group.words = GlyphBits::WordsFor(frame);
    group.bits.resize(group.words * members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      group.codes.push_back(members[i]->code);
      members[i]->glyph.Pack(frame, std::span(group.bits).subspan(i * group.words, group.words));
    }
    // The largest frame area limits every distance: frames of 16 by 16 and 8 by 16 give 256.
    // Closest sizes its table by it.
    mostPixels_ = std::max(mostPixels_, frame.width() * frame.height());
  }
}

PairRanking::PairRanking(const std::vector<DrawnGreyCharacter>& characters) : grey_(true) {
  std::map<std::int32_t, std::vector<const DrawnGreyCharacter*>> byAdvance;
  for (const DrawnGreyCharacter& character : characters) byAdvance[character.glyph.Advance()].push_back(&character);
  for (const auto& [advance, members] : byAdvance) {
    if (members.size() < 2) continue;
    QRect frame;
    for (const DrawnGreyCharacter* member : members) frame |= member->glyph.InkRect();
    WidthGroup& group = groups_.emplace_back();
    group.advance = advance;
    group.bytes = static_cast<std::size_t>(frame.width()) * static_cast<std::size_t>(frame.height());
    group.levels.resize(group.bytes * members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
      group.codes.push_back(members[i]->code);
      members[i]->glyph.Pack(frame, std::span(group.levels).subspan(i * group.bytes, group.bytes));
    }
    // The area is a limit for grey too: two levels differ by at most 255, which counts as one
    // whole pixel.
    mostPixels_ = std::max(mostPixels_, frame.width() * frame.height());
  }
}

// Calls visit(group, i, j, differingPixels) for every pair i < j of every group.
template <typename Visit>
void PairRanking::ForEachPair(const Visit& visit) const {
  for (const WidthGroup& group : groups_) {
    if (grey_) {
      const std::size_t bytes = group.bytes;
      const std::span<const std::uint8_t> levels(group.levels);
      for (std::size_t i = 0; i < group.codes.size(); ++i) {
        for (std::size_t j = i + 1; j < group.codes.size(); ++j) {
          visit(group, i, j, DifferingInk(levels.subspan(i * bytes, bytes), levels.subspan(j * bytes, bytes)));
        }
      }
      continue;
    }
    const std::size_t words = group.words;
    const std::size_t count = group.codes.size();
    const std::uint64_t* bits = group.bits.data();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t* a = bits + i * words;
      for (std::size_t j = i + 1; j < count; ++j) {
        const std::uint64_t* b = bits + j * words;
        std::int32_t differing = 0;
        // XOR leaves a 1 where just one of the two has ink: 1011 and 0110 give 1101, three pixels.
        for (std::size_t w = 0; w < words; ++w) differing += std::popcount(a[w] ^ b[w]);
        visit(group, i, j, differing);
      }
    }
  }
}

std::vector<LookAlikePair> PairRanking::Closest(std::size_t count) const {
  if (count == 0) return {};
  // One pass: pairs are kept while they may still be among the closest
  // `count`. The pairs met so far at each distance tell how far that is, a
  // bound that only ever shrinks; pairs beyond it are dropped now and then.
  std::vector<std::size_t> atDistance(static_cast<std::size_t>(mostPixels_) + 1);
  // withinBound stays the sum of atDistance from 1 up to bound.
  std::int32_t bound = mostPixels_;
  std::size_t withinBound = 0;
  std::vector<LookAlikePair> pairs;
  const auto beyondBound = [&bound](const LookAlikePair& pair) { return pair.differingPixels > bound; };
  ForEachPair([&](const WidthGroup& group, std::size_t i, std::size_t j, std::int32_t differing) {
    if (differing == 0 || differing > bound) return;
    ++atDistance[static_cast<std::size_t>(differing)];
    ++withinBound;
    pairs.push_back(Pair(group, i, j, differing));
    // The bound drops while the nearer distances alone hold `count` pairs. With count 2 and
    // distances 5, 3, 3, the third pair makes 3 - 1 = 2, so 5 is given up and the bound falls to
    // 3, where 2 - 2 = 0 stops it. It cannot pass below 1, as nothing is counted at 0.
    while (withinBound - atDistance[static_cast<std::size_t>(bound)] >= count) {
      withinBound -= atDistance[static_cast<std::size_t>(bound)];
      --bound;
    }
    if (pairs.size() >= 2 * std::max(count, kDropEvery)) std::erase_if(pairs, beyondBound);
  });
  std::erase_if(pairs, beyondBound);
  std::ranges::sort(pairs, RanksBefore);
  // Pairs tied at the bound are all kept until the sort has ordered them by code point, so more
  // than `count` may be left.
  if (pairs.size() > count) pairs.resize(count);
  return pairs;
}

std::vector<LookAlikePair> PairRanking::Where(const PairFilter& keep) const {
  std::vector<LookAlikePair> pairs;
  ForEachPair([&pairs, &keep](const WidthGroup& group, std::size_t i, std::size_t j, std::int32_t differing) {
    if (differing > 0 && keep(group.advance, differing)) pairs.push_back(Pair(group, i, j, differing));
  });
  std::ranges::sort(pairs, RanksBefore);
  return pairs;
}

PairRanking RankCharacters(const QFont& font, std::span<const char32_t> characters) {
  // A font that could not be loaded would leave no character drawn: an empty list, not the font's.
  if (!characters.empty() && !FontLoaded(font)) throw OutOfMemoryError();
  if ((font.styleStrategy() & QFont::NoAntialias) != 0) return PairRanking(DrawCharacters(font, characters));
  return PairRanking(DrawGreyCharacters(font, characters));
}

}  // namespace kestrune
