#include "row_deflate.h"

#include <zlib.h>

#include <algorithm>

namespace kestrune {

namespace {

constexpr std::size_t kBlockTokens = 16384;  // a block's codes follow the page as it changes
constexpr int kHashBits = 12;
constexpr std::size_t kWindowMask = kFarthestCopy - 1;
constexpr int kRunTries = 8;   // earlier lines of the same row tried for a copy
constexpr int kChain = 128;    // earlier positions tried for a match, as zlib's default level
constexpr int kGoodMatch = 8;  // past this, a quarter of the chain
constexpr int kLazyMatch = 16;
constexpr int kNiceMatch = 128;
constexpr std::size_t kTooFar = 4096;  // a 3-byte match farther costs more than its literals

std::uint32_t HashOf(const std::uint8_t* bytes) {
  const std::uint32_t three =
      bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8 | static_cast<std::uint32_t>(bytes[2]) << 16;
  return (three * 2654435761u) >> (32 - kHashBits);
}

// Whole lines copied come out dearer than estimated, their far distances
// many and varied: weighed at 5 : 4 against a row's own tokens.
constexpr std::size_t kCopyWeight = 5;
constexpr std::size_t kOwnWeight = 4;

// Lines of a run looked at, at most: enough that a copy's ragged end costs
// little, few enough that a long run is not walked again at every line.
constexpr int kLongestRun = 64;

using Match = RowDeflate::Match;

// A match found, or none where it is no match or not worth one.
Match Kept(Match best) {
  if (best.distance == 0 || (best.length == kShortestCopy && static_cast<std::size_t>(best.distance) > kTooFar)) {
    return {0, 0};
  }
  return best;
}

// zlib's lazy matching over one row's bytes from `from`, a match taken only if the next
// byte's is no longer: `find(x, shorter)` hashes position `x` and gives its
// longest match longer than `shorter` (or none), `hash(x)` hashes a position
// a match covers.
template <typename Find, typename Hash>
void MatchRow(const std::uint8_t* row, std::size_t from, std::size_t rowBytes, const Find& find, const Hash& hash,
              std::vector<DeflateToken>& tokens) {
  Match pending{0, 0};
  bool literalPending = false;
  std::size_t x = from;
  while (x < rowBytes) {
    const Match here = x + kShortestCopy <= rowBytes ? find(x, pending.length) : Match{0, 0};
    if (pending.length >= kShortestCopy && here.length <= pending.length) {
      tokens.push_back({static_cast<std::uint16_t>(pending.length), static_cast<std::uint16_t>(pending.distance)});
      const std::size_t end = x - 1 + static_cast<std::size_t>(pending.length);
      for (std::size_t p = x + 1; p < end && p + kShortestCopy <= rowBytes; ++p) hash(p);
      x = end;
      pending = {0, 0};
      literalPending = false;
      continue;
    }
    if (literalPending) tokens.push_back({0, row[x - 1]});
    literalPending = true;
    pending = here;
    ++x;
  }
  if (literalPending) tokens.push_back({0, row[rowBytes - 1]});
}

}  // namespace

void RowDeflate::Compress(const PageRows& rows, std::vector<std::uint8_t>& out) {
  const int height = rows.Height();
  const std::size_t rowBytes = rows.RowBytes();
  const auto lines = static_cast<std::size_t>(height);
  sameBefore_.resize(lines);
  lastOf_.assign(rows.Count(), -1);
  for (int y = 0; y < height; ++y) {
    std::int32_t& last = lastOf_[static_cast<std::size_t>(rows.RowOf(y))];
    sameBefore_[static_cast<std::size_t>(y)] = last;
    last = y;
  }
  alone_.assign(rows.Count(), Alone());
  aloneTokens_.clear();
  Tokenize(rows);
  // A 32 KiB window, and the level of zlib's default.
  out.push_back(0x78);
  out.push_back(0x9c);
  BitWriter bits(out);
  std::size_t at = 0;
  for (; tokens_.size() - at > kBlockTokens; at += kBlockTokens) {
    WriteDeflateBlock(std::span(tokens_).subspan(at, kBlockTokens), false, bits);
  }
  WriteDeflateBlock(std::span(tokens_).subspan(at), true, bits);
  bits.Finish();
  // The check of every line's bytes, from each distinct row's once.
  std::vector<uLong> rowChecks(rows.Count());
  for (std::size_t row = 0; row < rows.Count(); ++row) {
    rowChecks[row] =
        adler32(adler32(0, nullptr, 0), rows.Row(static_cast<std::int32_t>(row)), static_cast<uInt>(rowBytes));
  }
  uLong check = adler32(0, nullptr, 0);
  for (int y = 0; y < height; ++y) {
    check = adler32_combine(check, rowChecks[static_cast<std::size_t>(rows.RowOf(y))], static_cast<z_off_t>(rowBytes));
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
}

// About the bits of a copy of `bytes` from `distance` back, in whole pieces.
std::size_t RowDeflate::CopyBits(std::size_t bytes, std::size_t distance) const {
  const std::size_t pieces = (bytes + kLongestCopy - 1) / kLongestCopy;
  return pieces * static_cast<std::size_t>(
                      bits_.Of({static_cast<std::uint16_t>(kLongestCopy), static_cast<std::uint16_t>(distance)}));
}

void RowDeflate::Tokenize(const PageRows& rows) {
  const int height = rows.Height();
  const std::size_t rowBytes = rows.RowBytes();
  tokens_.clear();
  hashed_.assign(static_cast<std::size_t>(height), false);
  hashedLine_.assign(rows.Count(), -1);
  head_.assign(std::size_t{1} << kHashBits, -1);
  previous_.resize(kFarthestCopy);
  for (int y = 0; y < height;) {
    // Lines seen before within reach: copied from there, or each written as
    // its row alone (runs of white, a cell's pattern again) where that is less.
    const Run run = BestRun(rows, y);
    // Each line of the run copied while that is less than writing it alone.
    const std::size_t copyBits =
        run.lines > 0 ? CopyBits(kLongestCopy, run.distance) * rowBytes * kCopyWeight / kOwnWeight : 0;
    int copied = 0;
    while (copied < run.lines && copyBits < AloneOf(rows, rows.RowOf(y + copied)).bits * kLongestCopy) ++copied;
    if (static_cast<std::size_t>(copied) * rowBytes >= kShortestCopy) {
      Copy(rows, y, static_cast<std::size_t>(copied) * rowBytes, run.distance);
      y += copied;
    } else if (run.lines > 0) {
      const Alone& alone = AloneOf(rows, rows.RowOf(y));
      std::size_t covered = 0;
      std::size_t replaced = 0;
      // Its first tokens taken into a copy of whole lines just before, as
      // far as that agrees.
      if (!tokens_.empty() && tokens_.back().length > 0 && tokens_.back().value % rowBytes == 0) {
        DeflateToken& copy = tokens_.back();
        const std::uint8_t* row = rows.LineBytes(y);
        const std::uint8_t* source = rows.LineBytes(y - static_cast<int>(copy.value / rowBytes));
        std::size_t agree = 0;
        while (agree + copy.length < kLongestCopy && agree < rowBytes && row[agree] == source[agree]) ++agree;
        for (std::size_t i = 0; i < alone.count; ++i) {
          const DeflateToken token = aloneTokens_[alone.first + i];
          const std::size_t next = covered + (token.length == 0 ? 1 : token.length);
          if (next > agree) break;
          covered = next;
          replaced = i + 1;
        }
        copy.length = static_cast<std::uint16_t>(copy.length + covered);
      }
      // Else its first bytes, the literals before a cell's pattern repeats,
      // are copied from the earlier line where that costs less.
      const bool extended = replaced > 0;
      std::size_t ownBits = 0;
      std::size_t replacedBytes = 0;
      std::size_t saved = 0;
      for (std::size_t i = 0; !extended && i < alone.count; ++i) {
        const DeflateToken token = aloneTokens_[alone.first + i];
        covered += token.length == 0 ? 1 : token.length;
        ownBits += static_cast<std::size_t>(bits_.Of(token));
        if (covered > kLongestCopy) break;
        const std::size_t prefixBits = CopyBits(covered, run.distance);
        if (covered >= kShortestCopy && ownBits > prefixBits + saved) {
          saved = ownBits - prefixBits;
          replaced = i + 1;
          replacedBytes = covered;
        }
      }
      if (replacedBytes > 0) Copy(rows, y, replacedBytes, run.distance);
      const auto first = aloneTokens_.begin() + static_cast<std::ptrdiff_t>(alone.first);
      tokens_.insert(tokens_.end(), first + static_cast<std::ptrdiff_t>(replaced),
                     first + static_cast<std::ptrdiff_t>(alone.count));
      ++y;
    } else {
      NewRow(rows, y);
      ++y;
    }
  }
}

RowDeflate::Run RowDeflate::BestRun(const PageRows& rows, int y) const {
  const std::size_t rowBytes = rows.RowBytes();
  const int height = rows.Height();
  Run best;
  std::size_t bestBits = 0;
  int tries = 0;
  for (std::int32_t from = sameBefore_[static_cast<std::size_t>(y)];
       from >= 0 && static_cast<std::size_t>(y - from) * rowBytes <= kFarthestCopy && tries < kRunTries;
       from = sameBefore_[static_cast<std::size_t>(from)], ++tries) {
    int same = 1;
    while (same < kLongestRun && y + same < height && rows.RowOf(y + same) == rows.RowOf(from + same)) ++same;
    const std::size_t distance = static_cast<std::size_t>(y - from) * rowBytes;
    const std::size_t bits = CopyBits(static_cast<std::size_t>(same + 1) * rowBytes, distance);
    // Cheapest for each line it covers.
    if (best.lines == 0 || bits * static_cast<std::size_t>(best.lines) < bestBits * static_cast<std::size_t>(same)) {
      best = {same, distance};
      bestBits = bits;
    }
  }
  // Too short to copy: a page one byte wide.
  if (static_cast<std::size_t>(best.lines) * rowBytes < kShortestCopy) return {};
  return best;
}

void RowDeflate::Copy(const PageRows& rows, int y, std::size_t length, std::size_t distance) {
  const std::size_t rowBytes = rows.RowBytes();
  std::size_t at = static_cast<std::size_t>(y) * rowBytes;
  while (length > 0) {
    std::size_t piece = std::min<std::size_t>(length, kLongestCopy);
    // Never leave a piece too short to copy.
    if (length - piece > 0 && length - piece < kShortestCopy) piece = length - kShortestCopy;
    // Each piece from the nearest earlier lines it repeats, as zlib would
    // find it: a short distance is a short code.
    const auto first = static_cast<int>(at / rowBytes);
    const auto last = static_cast<int>((at + piece - 1) / rowBytes);
    std::size_t nearest = distance;
    int tries = 0;
    for (std::int32_t from = sameBefore_[static_cast<std::size_t>(first)];
         from >= 0 && static_cast<std::size_t>(first - from) * rowBytes < nearest && tries < kRunTries;
         from = sameBefore_[static_cast<std::size_t>(from)], ++tries) {
      const int back = first - from;
      int line = first + 1;
      while (line <= last && rows.RowOf(line) == rows.RowOf(line - back)) ++line;
      if (line > last) {
        nearest = static_cast<std::size_t>(back) * rowBytes;
        break;
      }
    }
    tokens_.push_back({static_cast<std::uint16_t>(piece), static_cast<std::uint16_t>(nearest)});
    at += piece;
    length -= piece;
  }
}

void RowDeflate::Insert(const std::uint8_t* bytes, std::int64_t position) {
  std::int64_t& head = head_[HashOf(bytes)];
  previous_[static_cast<std::size_t>(position) & kWindowMask] = head;
  head = position;
}

RowDeflate::Match RowDeflate::Longest(const PageRows& rows, const std::uint8_t* row, std::size_t x,
                                      std::int64_t position, std::int64_t candidate, int shorter) const {
  const std::size_t rowBytes = rows.RowBytes();
  const int most = static_cast<int>(std::min<std::size_t>(kLongestCopy, rowBytes - x));
  Match best{shorter, 0};
  int chain = shorter >= kGoodMatch ? kChain / 4 : kChain;
  while (candidate >= 0 && candidate < position && position - candidate <= kFarthestCopy && chain-- > 0) {
    const auto line = static_cast<int>(static_cast<std::size_t>(candidate) / rowBytes);
    const std::size_t offset = static_cast<std::size_t>(candidate) % rowBytes;
    // At most `most` bytes from the candidate: the rest of its line, then the next.
    const std::uint8_t* from = rows.LineBytes(line) + offset;
    const int first = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(most), rowBytes - offset));
    int length = 0;
    while (length < first && from[length] == row[x + static_cast<std::size_t>(length)]) ++length;
    if (length == first && length < most) {
      const std::uint8_t* next = rows.LineBytes(line + 1);
      while (length < most && next[length - first] == row[x + static_cast<std::size_t>(length)]) ++length;
    }
    if (length > best.length) {
      best = {length, static_cast<std::int32_t>(position - candidate)};
      if (length >= kNiceMatch || length == most) break;
    }
    const std::int64_t earlier = previous_[static_cast<std::size_t>(candidate) & kWindowMask];
    candidate = earlier;
  }
  return Kept(best);
}

void RowDeflate::NewRow(const PageRows& rows, int y) {
  const std::size_t rowBytes = rows.RowBytes();
  // What a new row repeats in part lies in the lines before it: each row
  // among them hashed at one line within reach, the nearest not yet hashed.
  const auto reach = static_cast<int>(kFarthestCopy / rowBytes);
  for (int before = y - 1; before >= 0 && before >= y - reach; --before) {
    const auto line = static_cast<std::size_t>(before);
    std::int32_t& hashedAt = hashedLine_[static_cast<std::size_t>(rows.RowOf(before))];
    if (hashed_[line] || (hashedAt >= 0 && hashedAt >= y - reach)) continue;
    const std::uint8_t* bytes = rows.LineBytes(before);
    const auto start = static_cast<std::int64_t>(line * rowBytes);
    for (std::size_t x = 0; x + kShortestCopy <= rowBytes; ++x) Insert(bytes + x, start + static_cast<std::int64_t>(x));
    hashed_[line] = true;
    hashedAt = std::max(hashedAt, before);
  }
  hashed_[static_cast<std::size_t>(y)] = true;
  std::int32_t& hashedAt = hashedLine_[static_cast<std::size_t>(rows.RowOf(y))];
  hashedAt = std::max(hashedAt, y);
  const std::uint8_t* row = rows.LineBytes(y);
  const auto start = static_cast<std::int64_t>(static_cast<std::size_t>(y) * rowBytes);
  // A copy of whole lines just before goes on into this line as far as it
  // agrees: the white before the first ink, and no literal for the filter byte.
  std::size_t from = 0;
  if (!tokens_.empty() && tokens_.back().length > 0 && tokens_.back().value % rowBytes == 0) {
    DeflateToken& copy = tokens_.back();
    const std::uint8_t* source = rows.LineBytes(y - static_cast<int>(copy.value / rowBytes));
    while (copy.length < kLongestCopy && from + 1 < rowBytes && row[from] == source[from]) {
      ++from;
      ++copy.length;
    }
    for (std::size_t x = 0; x < from && x + kShortestCopy <= rowBytes; ++x) {
      Insert(row + x, start + static_cast<std::int64_t>(x));
    }
  }
  MatchRow(
      row, from, rowBytes,
      [&](std::size_t x, int shorter) {
        const auto position = start + static_cast<std::int64_t>(x);
        const std::int64_t candidate = head_[HashOf(row + x)];
        Insert(row + x, position);
        return shorter < kLazyMatch ? Longest(rows, row, x, position, candidate, shorter) : Match{0, 0};
      },
      [&](std::size_t x) { Insert(row + x, start + static_cast<std::int64_t>(x)); }, tokens_);
}

const RowDeflate::Alone& RowDeflate::AloneOf(const PageRows& rows, std::int32_t row) {
  Alone& alone = alone_[static_cast<std::size_t>(row)];
  if (alone.made) return alone;
  const std::size_t rowBytes = rows.RowBytes();
  const std::uint8_t* bytes = rows.Row(row);
  aloneHead_.assign(std::size_t{1} << kHashBits, -1);
  alonePrevious_.resize(rowBytes);
  alone.first = aloneTokens_.size();
  const auto insert = [&](std::size_t x) {
    std::int32_t& head = aloneHead_[HashOf(bytes + x)];
    alonePrevious_[x] = head;
    head = static_cast<std::int32_t>(x);
  };
  MatchRow(
      bytes, 0, rowBytes,
      [&](std::size_t x, int shorter) {
        std::int32_t candidate = aloneHead_[HashOf(bytes + x)];
        insert(x);
        if (shorter >= kLazyMatch) return Match{0, 0};
        const int most = static_cast<int>(std::min<std::size_t>(kLongestCopy, rowBytes - x));
        Match best{shorter, 0};
        for (int chain = shorter >= kGoodMatch ? kChain / 4 : kChain; candidate >= 0 && chain > 0; --chain) {
          const std::uint8_t* from = bytes + candidate;
          int length = 0;
          while (length < most && from[length] == bytes[x + static_cast<std::size_t>(length)]) ++length;
          if (length > best.length) {
            best = {length, static_cast<std::int32_t>(x) - candidate};
            if (length >= kNiceMatch || length == most) break;
          }
          candidate = alonePrevious_[static_cast<std::size_t>(candidate)];
        }
        return Kept(best);
      },
      insert, aloneTokens_);
  alone.count = aloneTokens_.size() - alone.first;
  for (std::size_t i = 0; i < alone.count; ++i)
    alone.bits += static_cast<std::size_t>(bits_.Of(aloneTokens_[alone.first + i]));
  alone.made = true;
  return alone;
}

}  // namespace kestrune
