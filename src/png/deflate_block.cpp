/*
 * Turns literal and copy tokens into one DEFLATE block, and estimates a token's bits before any
 * codes exist. WriteDeflateBlock counts the symbols the tokens need, fits code lengths to the
 * counts, builds the header that describes them, and compares the total with the fixed codes
 * before it writes a bit. Counting, estimating and writing all map tokens through LengthSymbol and
 * DistanceSymbol, so the symbols counted are the ones written.
 */
#include "deflate_block.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kestrune {

namespace {

constexpr std::size_t kLiteralLengthCodes = 286;  // 0-255 literals, 256 the end, 257-285 lengths
constexpr std::size_t kDistanceCodes = 30;
constexpr std::size_t kCodeLengthCodes = 19;
constexpr std::uint16_t kEndOfBlock = 256;
constexpr int kLongestCode = 15;
// Each of these lengths is written in 3 bits, so 7 is the most that fits.
constexpr int kLongestCodeLengthCode = 7;

// The order the code length codes' own lengths are written in.
constexpr std::array<std::uint8_t, kCodeLengthCodes> kCodeLengthOrder{16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                      11, 4,  12, 3, 13, 2, 14, 1, 15};

// A symbol with the extra bits that follow its code.
struct Symbol {
  std::uint16_t code;
  std::uint8_t extraBits;
  std::uint16_t extra;
};

// Past the first eight lengths, each power of two is split into four symbols: the top bit of
// length - 3 and the two below it choose the symbol, the rest are extra bits. Length 20 gives v =
// 17, top = 4 and bits = 2, so symbol 269 with extra 1.
Symbol LengthSymbol(int length) {
  // The longest copy has its own symbol without extra bits; the arithmetic below would give 284
  // with extra 31.
  if (length == kLongestCopy) return {285, 0, 0};
  const auto v = static_cast<unsigned>(length - kShortestCopy);
  if (v < 8) return {static_cast<std::uint16_t>(257 + v), 0, 0};
  const int top = static_cast<int>(std::bit_width(v)) - 1;  // 3 .. 7
  const auto bits = static_cast<std::uint8_t>(top - 2);
  return {static_cast<std::uint16_t>(static_cast<unsigned>(257 + 4 * (top - 1)) + ((v >> bits) & 3u)), bits,
          static_cast<std::uint16_t>(v & ((1u << bits) - 1))};
}

// As for lengths, but with two symbols to a power of two. Distance 100 gives v = 99, top = 6 and
// bits = 5, so symbol 13 with extra 3; the farthest, 32768, falls in symbol 29.
Symbol DistanceSymbol(int distance) {
  const auto v = static_cast<unsigned>(distance - 1);
  if (v < 4) return {static_cast<std::uint16_t>(v), 0, 0};
  const int top = static_cast<int>(std::bit_width(v)) - 1;  // 2 .. 14
  const auto bits = static_cast<std::uint8_t>(top - 1);
  return {static_cast<std::uint16_t>(static_cast<unsigned>(2 * top) + ((v >> bits) & 1u)), bits,
          static_cast<std::uint16_t>(v & ((1u << bits) - 1))};
}

// Huffman code lengths for `counts`, none longer than `limit`: counts are
// halved until the tree is shallow enough, a rare case on pages.
template <std::size_t N>
std::array<std::uint8_t, N> FitLengths(std::array<std::uint32_t, N> counts, int limit) {
  std::array<std::uint8_t, N> lengths{};
  std::array<std::uint16_t, N> leaves{};
  std::array<std::uint64_t, 2 * N> weight{};
  std::array<std::size_t, 2 * N> parent{};
  std::array<int, 2 * N> depth{};
  for (;;) {
    std::size_t used = 0;
    for (std::size_t s = 0; s < N; ++s) {
      if (counts[s] > 0) leaves[used++] = static_cast<std::uint16_t>(s);
    }
    if (used == 0) return lengths;
    // A lone symbol would get depth 0, which means no code, so it is given one bit.
    if (used == 1) {
      lengths[leaves[0]] = 1;
      return lengths;
    }
    std::sort(
        leaves.begin(), leaves.begin() + static_cast<std::ptrdiff_t>(used),
        [&counts](std::uint16_t a, std::uint16_t b) { return counts[a] != counts[b] ? counts[a] < counts[b] : a < b; });
    for (std::size_t i = 0; i < used; ++i) weight[i] = counts[leaves[i]];
    // Two queues: the leaves by weight, and the joined nodes, made in order of weight.
    std::size_t leaf = 0;
    std::size_t joined = used;
    std::size_t made = used;
    // Takes the lighter front of the two queues. On equal weights the leaf goes first, which keeps
    // the tree shallower.
    const auto lightest = [&] {
      if (leaf < used && (joined >= made || weight[leaf] <= weight[joined])) return leaf++;
      return joined++;
    };
    while (made < 2 * used - 1) {
      const std::size_t a = lightest();
      const std::size_t b = lightest();
      weight[made] = weight[a] + weight[b];
      parent[a] = parent[b] = made;
      ++made;
    }
    depth[made - 1] = 0;
    int deepest = 0;
    // A parent is made after its children and so has the higher index: going down from the root,
    // its depth is known before a child needs it.
    for (std::size_t i = made - 1; i-- > 0;) {
      depth[i] = depth[parent[i]] + 1;
      if (i < used) deepest = std::max(deepest, depth[i]);
    }
    if (deepest <= limit) {
      for (std::size_t i = 0; i < used; ++i) lengths[leaves[i]] = static_cast<std::uint8_t>(depth[i]);
      return lengths;
    }
    for (std::uint32_t& count : counts) {
      // The low bit set keeps a used symbol from dropping to 0 and losing its code. At worst all
      // counts reach 1, where the tree is balanced: 9 deep for 286 symbols, 5 for 19, so the loop
      // ends within the limits used here.
      if (count > 0) count = (count >> 1) | 1u;
    }
  }
}

// The canonical codes of `lengths`, bit-reversed to be written first bit first.
template <std::size_t N>
std::array<std::uint16_t, N> CodesOf(const std::array<std::uint8_t, N>& lengths) {
  // Codes of one length are consecutive numbers in symbol order, so a decoder can rebuild them
  // from the lengths alone. Lengths 2, 1, 3, 3 give first codes 0, 2 and 6 for 1, 2 and 3 bits,
  // and so the codes 10, 0, 110 and 111 before reversal.
  std::array<int, kLongestCode + 1> perLength{};
  for (const std::uint8_t length : lengths) ++perLength[length];
  // Symbols without a code must not push up the first code of length 1.
  perLength[0] = 0;
  std::array<unsigned, kLongestCode + 1> next{};
  unsigned code = 0;
  for (int bits = 1; bits <= kLongestCode; ++bits) {
    code = (code + static_cast<unsigned>(perLength[static_cast<std::size_t>(bits - 1)])) << 1;
    next[static_cast<std::size_t>(bits)] = code;
  }
  std::array<std::uint16_t, N> codes{};
  for (std::size_t s = 0; s < N; ++s) {
    const int length = lengths[s];
    if (length == 0) continue;
    const unsigned value = next[static_cast<std::size_t>(length)]++;
    unsigned reversed = 0;
    // BitWriter puts the lowest bit out first, while a Huffman code goes out from its highest: 110
    // becomes 011.
    for (int bit = 0; bit < length; ++bit) reversed |= ((value >> bit) & 1u) << (length - 1 - bit);
    codes[s] = static_cast<std::uint16_t>(reversed);
  }
  return codes;
}

// Counts the code bits only. Extra bits are the same whichever codes are used, so
// WriteDeflateBlock can compare without them.
template <std::size_t N>
std::uint64_t CostOf(const std::array<std::uint32_t, N>& counts, const std::array<std::uint8_t, N>& lengths) {
  std::uint64_t bits = 0;
  for (std::size_t s = 0; s < N; ++s) bits += std::uint64_t{counts[s]} * lengths[s];
  return bits;
}

struct Codes {
  std::array<std::uint8_t, kLiteralLengthCodes> literalLengths{};
  std::array<std::uint8_t, kDistanceCodes> distanceLengths{};
  std::array<std::uint16_t, kLiteralLengthCodes> literalCodes{};
  std::array<std::uint16_t, kDistanceCodes> distanceCodes{};
};

Codes FittedCodes(const std::array<std::uint8_t, kLiteralLengthCodes>& literalLengths,
                  const std::array<std::uint8_t, kDistanceCodes>& distanceLengths) {
  return {literalLengths, distanceLengths, CodesOf(literalLengths), CodesOf(distanceLengths)};
}

// The fixed codes are made from 288 and 32 lengths, two of each never used.
Codes FixedCodes() {
  // The codes are numbered over the whole set before the spare two are cut off: with 286 lengths
  // there would be 150 of length 8 instead of 152, and the 9-bit codes would start at 396 instead
  // of 400.
  std::array<std::uint8_t, kLiteralLengthCodes + 2> literals{};
  for (std::size_t s = 0; s < literals.size(); ++s) literals[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
  std::array<std::uint8_t, kDistanceCodes + 2> distances{};
  distances.fill(5);
  const auto literalCodes = CodesOf(literals);
  const auto distanceCodes = CodesOf(distances);
  Codes fixed;
  std::copy_n(literals.begin(), kLiteralLengthCodes, fixed.literalLengths.begin());
  std::copy_n(distances.begin(), kDistanceCodes, fixed.distanceLengths.begin());
  std::copy_n(literalCodes.begin(), kLiteralLengthCodes, fixed.literalCodes.begin());
  std::copy_n(distanceCodes.begin(), kDistanceCodes, fixed.distanceCodes.begin());
  return fixed;
}

// The run-length coded code lengths of a dynamic block's header.
struct Header {
  std::size_t literalCodes = 0;
  std::size_t distanceCodes = 0;
  std::size_t codeLengthCodes = 0;
  std::vector<Symbol> steps;
  std::array<std::uint8_t, kCodeLengthCodes> lengths{};
  std::array<std::uint16_t, kCodeLengthCodes> codes{};
  std::uint64_t bits = 0;
};

Header HeaderOf(const Codes& codes) {
  Header header;
  // Unused symbols at the end are not sent. The count stops at 257, as its field holds it less 257
  // and the end of block needs symbol 256.
  header.literalCodes = kLiteralLengthCodes;
  while (header.literalCodes > 257 && codes.literalLengths[header.literalCodes - 1] == 0) --header.literalCodes;
  header.distanceCodes = kDistanceCodes;
  while (header.distanceCodes > 1 && codes.distanceLengths[header.distanceCodes - 1] == 0) --header.distanceCodes;
  std::vector<std::uint8_t> all(codes.literalLengths.begin(),
                                codes.literalLengths.begin() + static_cast<std::ptrdiff_t>(header.literalCodes));
  // Both tables make one sequence, so a run may go on from the literal lengths into the distance
  // lengths.
  all.insert(all.end(), codes.distanceLengths.begin(),
             codes.distanceLengths.begin() + static_cast<std::ptrdiff_t>(header.distanceCodes));
  std::array<std::uint32_t, kCodeLengthCodes> counts{};
  const auto step = [&](std::uint16_t code, std::uint8_t extraBits, std::size_t extra) {
    header.steps.push_back({code, extraBits, static_cast<std::uint16_t>(extra)});
    ++counts[code];
    header.bits += extraBits;
  };
  for (std::size_t i = 0; i < all.size();) {
    const std::uint8_t length = all[i];
    std::size_t run = 1;
    while (i + run < all.size() && all[i + run] == length) ++run;
    i += run;
    if (length == 0) {
      // 150 zeros become 138 (extra 127) and 12 (extra 1); one or two left over are written singly
      // at the end.
      for (; run >= 11; run -= std::min<std::size_t>(run, 138)) step(18, 7, std::min<std::size_t>(run, 138) - 11);
      if (run >= 3) {
        step(17, 3, run - 3);
        run = 0;
      }
    } else {
      // Code 16 repeats the length before it, so the length itself goes first: eight 8s become an
      // 8, a repeat of six (extra 3) and another 8.
      step(length, 0, 0);
      --run;
      for (; run >= 3; run -= std::min<std::size_t>(run, 6)) step(16, 2, std::min<std::size_t>(run, 6) - 3);
    }
    for (; run > 0; --run) step(length, 0, 0);
  }
  header.lengths = FitLengths(counts, kLongestCodeLengthCode);
  header.codes = CodesOf(header.lengths);
  header.codeLengthCodes = kCodeLengthCodes;
  while (header.codeLengthCodes > 4 && header.lengths[kCodeLengthOrder[header.codeLengthCodes - 1]] == 0) {
    --header.codeLengthCodes;
  }
  header.bits += 5 + 5 + 4 + 3 * header.codeLengthCodes + CostOf(counts, header.lengths);
  return header;
}

void WriteHeader(const Header& header, BitWriter& out) {
  out.Put(static_cast<std::uint32_t>(header.literalCodes - 257), 5);
  out.Put(static_cast<std::uint32_t>(header.distanceCodes - 1), 5);
  out.Put(static_cast<std::uint32_t>(header.codeLengthCodes - 4), 4);
  for (std::size_t i = 0; i < header.codeLengthCodes; ++i) out.Put(header.lengths[kCodeLengthOrder[i]], 3);
  for (const Symbol& step : header.steps) {
    out.Put(header.codes[step.code], header.lengths[step.code]);
    if (step.extraBits > 0) out.Put(step.extra, step.extraBits);
  }
}

// `codes` must have a code for each symbol the tokens map to: one of length 0 would put out no
// bits and spoil the stream without an error.
void WriteTokens(std::span<const DeflateToken> tokens, const Codes& codes, BitWriter& out) {
  for (const DeflateToken& token : tokens) {
    if (token.length == 0) {
      out.Put(codes.literalCodes[token.value], codes.literalLengths[token.value]);
      continue;
    }
    const Symbol length = LengthSymbol(token.length);
    out.Put(codes.literalCodes[length.code], codes.literalLengths[length.code]);
    if (length.extraBits > 0) out.Put(length.extra, length.extraBits);
    const Symbol distance = DistanceSymbol(token.value);
    out.Put(codes.distanceCodes[distance.code], codes.distanceLengths[distance.code]);
    if (distance.extraBits > 0) out.Put(distance.extra, distance.extraBits);
  }
  out.Put(codes.literalCodes[kEndOfBlock], codes.literalLengths[kEndOfBlock]);
}

void Count(std::span<const DeflateToken> tokens, std::array<std::uint32_t, kLiteralLengthCodes>& literals,
           std::array<std::uint32_t, kDistanceCodes>& distances) {
  for (const DeflateToken& token : tokens) {
    if (token.length == 0) {
      ++literals[token.value];
    } else {
      ++literals[LengthSymbol(token.length).code];
      ++distances[DistanceSymbol(token.value).code];
    }
  }
  literals[kEndOfBlock] = 1;
}

}  // namespace

// A page's blocks code a literal in about 7 bits, a length or distance in about 3.
TokenBits::TokenBits() : literalLengths_(kLiteralLengthCodes, 3), distances_(kDistanceCodes, 3) {
  std::fill_n(literalLengths_.begin(), 256, 7);
}

// A copy of 20 bytes from 100 back costs 3 + 2 + 3 + 5 = 13 bits, against 140 for the same bytes
// as literals.
int TokenBits::Of(DeflateToken token) const {
  if (token.length == 0) return literalLengths_[token.value];
  const Symbol length = LengthSymbol(token.length);
  const Symbol distance = DistanceSymbol(token.value);
  return literalLengths_[length.code] + length.extraBits + distances_[distance.code] + distance.extraBits;
}

void WriteDeflateBlock(std::span<const DeflateToken> tokens, bool last, BitWriter& out) {
  std::array<std::uint32_t, kLiteralLengthCodes> literals{};
  std::array<std::uint32_t, kDistanceCodes> distances{};
  Count(tokens, literals, distances);
  // Decoders want two codes in each table even where fewer are used.
  auto literalShape = literals;
  if (std::count_if(literalShape.begin(), literalShape.end(), [](std::uint32_t n) { return n > 0; }) < 2) {
    literalShape[0] = std::max<std::uint32_t>(literalShape[0], 1);
  }
  auto distanceShape = distances;
  if (std::count_if(distanceShape.begin(), distanceShape.end(), [](std::uint32_t n) { return n > 0; }) < 2) {
    // Both are raised, since the one distance symbol used may be either of them or another.
    distanceShape[0] = std::max<std::uint32_t>(distanceShape[0], 1);
    distanceShape[1] = std::max<std::uint32_t>(distanceShape[1], 1);
  }
  const Codes fitted = FittedCodes(FitLengths(literalShape, kLongestCode), FitLengths(distanceShape, kLongestCode));
  const Header header = HeaderOf(fitted);
  static const Codes fixed = FixedCodes();
  // The real counts are priced, not the shapes, as symbols added to a shape are not written.
  const std::uint64_t fittedBits =
      header.bits + CostOf(literals, fitted.literalLengths) + CostOf(distances, fitted.distanceLengths);
  const std::uint64_t fixedBits = CostOf(literals, fixed.literalLengths) + CostOf(distances, fixed.distanceLengths);
  // The block starts at whatever bit the writer has reached and is not padded at its end, so
  // another can follow directly.
  out.Put(last ? 1u : 0u, 1);
  // A tie goes to the fixed codes, which need no header; a block without tokens costs them 7 bits,
  // for its end alone.
  if (fixedBits <= fittedBits) {
    out.Put(1, 2);
    WriteTokens(tokens, fixed, out);
  } else {
    out.Put(2, 2);
    WriteHeader(header, out);
    WriteTokens(tokens, fitted, out);
  }
}

}  // namespace kestrune
