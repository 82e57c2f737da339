// Ranking the look-alike pairs of the 2,965 level-1 kanji (4.4 million pairs)
// against the floor: one XOR and popcount pass over every pair of the same
// packed glyphs, the least an exact ranking can do.
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "lookalike/character_sets.h"
#include "lookalike/drawn_characters.h"
#include "lookalike/pair_ranking.h"
#include "puzzle/page_font.h"

namespace kestrune {
namespace {

std::vector<char32_t> Kanji() { return CharacterSetNamed("kanji")->Characters(); }

const std::vector<DrawnCharacter>& DrawnKanji() {
  static const std::vector<DrawnCharacter> drawn = DrawCharacters(PageFont(96), Kanji());
  return drawn;
}

// Drawing every kanji as a cell draws it and keeping its ink as bits.
void BM_DrawKanji(benchmark::State& state) {
  const QFont font = PageFont(96);
  const std::vector<char32_t> kanji = Kanji();
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(DrawCharacters(font, kanji));
}

// What --list-pairs --from kanji does once the glyphs are drawn.
void BM_RankKanji(benchmark::State& state) {
  const std::vector<DrawnCharacter>& drawn = DrawnKanji();
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(PairRanking(drawn).Closest(10));
  state.counters["pairs"] = static_cast<double>(drawn.size() * (drawn.size() - 1) / 2);
}

// The floor: the differing pixels of every pair summed, over glyphs packed
// into one frame beforehand.
void BM_RankKanjiFloor(benchmark::State& state) {
  const std::vector<DrawnCharacter>& drawn = DrawnKanji();
  QRect frame;
  for (const DrawnCharacter& character : drawn) frame |= character.glyph.InkRect();
  const std::size_t words = GlyphBits::WordsFor(frame);
  std::vector<std::uint64_t> bits(words * drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i].glyph.Pack(frame, std::span(bits).subspan(i * words, words));
  for ([[maybe_unused]] auto _ : state) {
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      for (std::size_t j = i + 1; j < drawn.size(); ++j) {
        for (std::size_t w = 0; w < words; ++w)
          total += static_cast<std::size_t>(std::popcount(bits[i * words + w] ^ bits[j * words + w]));
      }
    }
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_RankKanjiFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankKanji)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawKanji)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrune
