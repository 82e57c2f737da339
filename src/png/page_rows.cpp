#include "page_rows.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kestrune {

namespace {

constexpr QRgb kOpaque = 0xff000000u;  // the byte a page format's pixel ignores
constexpr QRgb kWhitePixel = 0xffffffffu;

// movemask gives pixel 0 in bit 0; a 1-bit row has it in the high bit.
constexpr std::array<std::uint8_t, 16> kReversedNibble{0x0, 0x8, 0x4, 0xc, 0x2, 0xa, 0x6, 0xe,
                                                       0x1, 0x9, 0x5, 0xd, 0x3, 0xb, 0x7, 0xf};

// Four pixels from `line`: their white bits (pixel 0 in bit 0); `other`
// gathers all ones in the lanes of pixels neither black nor white.
int WhiteBits(const QRgb* line, __m128i& other) {
  const __m128i opaque =
      _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line)), _mm_set1_epi32(static_cast<int>(kOpaque)));
  const __m128i white = _mm_cmpeq_epi32(opaque, _mm_set1_epi32(-1));
  const __m128i black = _mm_cmpeq_epi32(opaque, _mm_set1_epi32(static_cast<int>(kOpaque)));
  other = _mm_or_si128(other, _mm_andnot_si128(_mm_or_si128(white, black), _mm_set1_epi32(-1)));
  return _mm_movemask_ps(_mm_castsi128_ps(white));
}

// A line as a row's pixel bytes; false when a pixel is neither black nor white.
bool Pack(const QRgb* line, int width, std::uint8_t* bits) {
  __m128i other = _mm_setzero_si128();
  int x = 0;
  for (; x + 8 <= width; x += 8) {
    const int first = WhiteBits(line + x, other);
    const int second = WhiteBits(line + x + 4, other);
    *bits++ = static_cast<std::uint8_t>(kReversedNibble[static_cast<std::size_t>(first)] << 4 |
                                        kReversedNibble[static_cast<std::size_t>(second)]);
  }
  if (_mm_movemask_epi8(other) != 0) return false;
  if (x == width) return true;
  std::uint8_t last = 0;
  for (int bit = 0; x < width; ++x, ++bit) {
    const QRgb pixel = line[x] | kOpaque;
    if (pixel == kWhitePixel) {
      last = static_cast<std::uint8_t>(last | 0x80u >> bit);
    } else if (pixel != kOpaque) {
      return false;
    }
  }
  *bits = last;
  return true;
}

std::uint64_t Mix(std::uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdu;
  hash ^= hash >> 33;
  return hash;
}

std::uint64_t HashOf(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0x9e3779b97f4a7c15u;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3u;
  return Mix(hash);
}

constexpr std::size_t kFirstTableSize = 64;

}  // namespace

bool PageRows::Read(const PageSource& page) {
  width_ = std::max(page.Width(), 0);
  rowBytes_ = 1 + (static_cast<std::size_t>(width_) + 7) / 8;
  count_ = 0;
  bytes_.clear();
  lines_.assign(static_cast<std::size_t>(std::max(page.Height(), 0)), 0);
  scratch_.resize(static_cast<std::size_t>(width_));
  byLine_.assign(kFirstTableSize, Slot());
  byContent_.assign(kFirstTableSize, Slot());
  lineKeys_ = contentKeys_ = 0;
  for (std::size_t y = 0; y < lines_.size(); ++y) {
    const QRgb* line = page.Line(static_cast<int>(y), scratch_.data());
    const bool held = line != scratch_.data();
    // A line the page holds is the same pixels wherever it comes again.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(line));
    if (held) {
      if (const Slot* slot = FindSlot(byLine_, Mix(address)); slot->row >= 0) {
        lines_[y] = slot->row;
        continue;
      }
    }
    const std::int32_t row = Add(line);
    if (row < 0) return false;
    lines_[y] = row;
    if (held) {
      if (2 * (lineKeys_ + 1) > byLine_.size()) Grow(byLine_);
      *FindSlot(byLine_, Mix(address)) = {Mix(address), row};
      ++lineKeys_;
    }
  }
  return true;
}

std::int32_t PageRows::Add(const QRgb* line) {
  // Packed where a new row would go, and dropped again if it is not new.
  bytes_.resize((count_ + 1) * rowBytes_);
  std::uint8_t* row = bytes_.data() + count_ * rowBytes_;
  row[0] = 0;  // filter: none
  if (!Pack(line, width_, row + 1)) return -1;
  if (2 * (contentKeys_ + 1) > byContent_.size()) Grow(byContent_);
  const std::uint64_t key = HashOf(row, rowBytes_);
  const std::size_t mask = byContent_.size() - 1;
  std::size_t at = key & mask;
  // Equal hashes of different rows sit one after another.
  for (; byContent_[at].row >= 0; at = (at + 1) & mask) {
    const Slot& slot = byContent_[at];
    if (slot.key == key && std::memcmp(Row(slot.row), row, rowBytes_) == 0) {
      bytes_.resize(count_ * rowBytes_);
      return slot.row;
    }
  }
  byContent_[at] = {key, static_cast<std::int32_t>(count_)};
  ++contentKeys_;
  return static_cast<std::int32_t>(count_++);
}

PageRows::Slot* PageRows::FindSlot(std::vector<Slot>& table, std::uint64_t key) {
  const std::size_t mask = table.size() - 1;
  for (std::size_t at = key & mask;; at = (at + 1) & mask) {
    if (table[at].row < 0 || table[at].key == key) return &table[at];
  }
}

void PageRows::Grow(std::vector<Slot>& table) {
  std::vector<Slot> old(2 * table.size());
  old.swap(table);
  const std::size_t mask = table.size() - 1;
  for (const Slot& slot : old) {
    if (slot.row < 0) continue;
    std::size_t at = slot.key & mask;
    while (table[at].row >= 0) at = (at + 1) & mask;
    table[at] = slot;
  }
}

}  // namespace kestrune
