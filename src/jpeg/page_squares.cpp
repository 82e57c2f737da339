#include "page_squares.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace kestrune::jpeg {

namespace {

constexpr int kSide = kSquareSide;
using Band = std::array<const QRgb*, kSide>;  // the lines of one row of squares
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

// Two running sums over a square's pixels, two at a time (the second weighs
// each pair by its place), mixed at the end: plain additions where
// multiplying every word took a fifth of a page's time. Equal hashes are
// compared pixel by pixel, so this only has to tell squares apart well, not
// perfectly.
struct SquareHash {
  std::uint64_t sum = 0;
  std::uint64_t weighted = 0;

  void Add(const QRgb* pixels) {
    for (int i = 0; i < kSide; i += 2) {
      std::uint64_t pair = 0;
      std::memcpy(&pair, pixels + i, sizeof pair);
      sum += pair;
      weighted += sum;
    }
  }
  std::uint64_t Value() const {
    const std::uint64_t mixed = (sum ^ (weighted >> 29) ^ (weighted << 35)) * kMultiplier;
    return mixed ^ (mixed >> 32);
  }
};

bool SameSquare(const QRgb* square, const Band& lines, int x) {
  for (std::size_t y = 0; y < lines.size(); ++y) {
    if (std::memcmp(square + y * kSide, lines[y] + x, kSide * sizeof(QRgb)) != 0) return false;
  }
  return true;
}

// Sets a square's kind apart in its hash: a square cut short, filled out,
// may have the pixels of a whole one.
std::uint64_t WithKind(std::uint64_t hash, SquareKind kind) {
  constexpr std::uint64_t kKindMultiplier = 0xC2B2AE3D27D4EB4Fu;
  return hash + static_cast<std::uint64_t>(kind.width * (kSide + 1) + kind.height) * kKindMultiplier;
}

// SquareHash's sums over a line, in four lanes of pairs of pixels so that
// they run side by side; equal hashes are compared pixel by pixel.
std::uint64_t LineHash(const QRgb* line, int width) {
  constexpr std::size_t kLanes = 4;
  std::array<std::uint64_t, kLanes> sums{};
  std::array<std::uint64_t, kLanes> weighted{};
  const auto pixels = static_cast<std::size_t>(width);
  std::size_t x = 0;
  for (; x + 2 * kLanes <= pixels; x += 2 * kLanes) {
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      std::uint64_t pair = 0;
      std::memcpy(&pair, line + x + 2 * lane, sizeof pair);
      sums[lane] += pair;
      weighted[lane] += sums[lane];
    }
  }
  std::uint64_t hash = pixels;
  for (; x < pixels; ++x) hash = (hash ^ line[x]) * kMultiplier;
  for (std::size_t lane = 0; lane < kLanes; ++lane) {
    hash = (hash ^ sums[lane]) * kMultiplier;
    hash = (hash ^ weighted[lane]) * kMultiplier;
  }
  return hash ^ (hash >> 32);
}

std::size_t SlotOf(const QRgb* line, std::size_t mask) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(line) * kMultiplier) >> 32) & mask;
}

struct BandHash {
  std::size_t operator()(const Band& lines) const {
    std::uint64_t hash = 0;
    for (const QRgb* line : lines) hash = (hash ^ reinterpret_cast<std::uintptr_t>(line)) * kMultiplier;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

int CeilSquares(int side) { return (side + kSide - 1) / kSide; }

class SquareFinder {
 public:
  SquareFinder(const PageSource& page, std::size_t mostDistinct, SquareBook& book)
      : page_(page),
        mostDistinct_(mostDistinct),
        book_(book),
        // Not zeroed: a line is built in it before it is read.
        scratch_(new QRgb[static_cast<std::size_t>(page.Width()) * kSide]) {
    squares_.columns = CeilSquares(page.Width());
    squares_.rows = CeilSquares(page.Height());
    squares_.lastWidth = page.Width() - (squares_.columns - 1) * kSide;
    squares_.lastHeight = page.Height() - (squares_.rows - 1) * kSide;
    squares_.ids.resize(static_cast<std::size_t>(squares_.columns) * static_cast<std::size_t>(squares_.rows));
    squares_.rowNames.resize(static_cast<std::size_t>(squares_.rows));
    // Whole squares across; the last column is filled out apart.
    wholeColumns_ = page.Width() / kSide;
    // Room for the few dozen distinct squares of a puzzle page at once.
    constexpr std::size_t kFewSquares = 64;
    squares_.pixels.reserve(std::min(mostDistinct, kFewSquares) * kSquarePixels);
    book_.Begin(page.Width());
    squares_.book = &book_;
    squares_.bookRound = book_.Round();
    localOf_.assign(book_.Count(), SquareBook::kNone);
  }

  std::optional<PageSquares> Find() {
    for (int row = 0; row < squares_.rows; ++row) {
      if (!FindRow(row)) return std::nullopt;
    }
    return std::move(squares_);
  }

 private:
  // False once there are too many distinct squares.
  bool FindRow(int row) {
    const int height = row == squares_.rows - 1 ? squares_.lastHeight : kSide;
    const QRgb* const scratchStart = scratch_.get();
    const QRgb* const scratchEnd = scratchStart + static_cast<std::size_t>(page_.Width()) * kSide;
    Band lines{};
    bool held = height == kSide;  // every line held by the page, none built in scratch
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
      QRgb* scratch = scratch_.get() + y * static_cast<std::size_t>(page_.Width());
      lines[y] = page_.Line(row * kSide + static_cast<int>(y), scratch);
      held = held && !(lines[y] >= scratchStart && lines[y] < scratchEnd);
    }
    // Below the page: its last line again, as libjpeg repeats it.
    std::fill(lines.begin() + height, lines.end(), lines[static_cast<std::size_t>(height - 1)]);
    std::uint32_t& name = squares_.rowNames[static_cast<std::size_t>(row)];
    name = PageSquares::kNoName;
    // Rows of the very same lines of the page (the grid repeats every few
    // rows) are the row found first.
    const auto earlier = held ? rowsByLines_.find(lines) : rowsByLines_.end();
    if (earlier != rowsByLines_.end()) {
      name = earlier->second;
      return Number(row, book_.SquaresOfRow(name));
    }
    SquareBook::RowKey key;
    key.height = height;
    bool known = true;  // every line has a number in the book
    for (std::size_t y = 0; y < lines.size(); ++y) {
      const bool built = lines[y] >= scratchStart && lines[y] < scratchEnd;
      key.lines[y] = static_cast<int>(y) < height ? book_.LineOf(lines[y], !built) : key.lines[y - 1];
      known = known && key.lines[y] != SquareBook::kNone;
    }
    // The same lines make the same squares, on this page or one before.
    const std::uint32_t met = known ? book_.RowOf(key) : SquareBook::kNone;
    if (met != SquareBook::kNone) {
      name = met;
      if (held) rowsByLines_.emplace(lines, met);
      return Number(row, book_.SquaresOfRow(met));
    }
    // The squares' hashes line by line, so the page is read in order.
    hashes_.assign(static_cast<std::size_t>(wholeColumns_), SquareHash{});
    for (const QRgb* line : lines) {
      for (std::size_t column = 0; column < hashes_.size(); ++column) hashes_[column].Add(line + column * kSide);
    }
    rowSquares_.resize(static_cast<std::size_t>(squares_.columns));
    const SquareKind wholeWidth{kSide, height};
    for (int column = 0; column < wholeColumns_; ++column) {
      const std::uint64_t hash = WithKind(hashes_[static_cast<std::size_t>(column)].Value(), wholeWidth);
      rowSquares_[static_cast<std::size_t>(column)] = book_.SquareOf(lines, column * kSide, wholeWidth, hash);
    }
    if (wholeColumns_ < squares_.columns) {
      rowSquares_[static_cast<std::size_t>(wholeColumns_)] = SquareOfLast(lines, {squares_.lastWidth, height});
    }
    if (known) {
      name = book_.NoteRow(key, rowSquares_.data(), rowSquares_.size());
      if (held) rowsByLines_.emplace(lines, name);
    }
    return Number(row, rowSquares_.data());
  }

  // Numbers the book's squares of row `row` for the page, in the order
  // they first appear on it. False once there are too many distinct squares.
  bool Number(int row, const std::uint32_t* met) {
    std::uint32_t* ids =
        squares_.ids.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(squares_.columns);
    if (localOf_.size() < book_.Count()) localOf_.resize(book_.Count(), SquareBook::kNone);
    for (int column = 0; column < squares_.columns; ++column) {
      const std::uint32_t square = met[column];
      std::uint32_t& local = localOf_[square];
      if (local == SquareBook::kNone) {
        if (squares_.Count() == mostDistinct_) return false;
        local = static_cast<std::uint32_t>(squares_.Count());
        squares_.pixels.insert(squares_.pixels.end(), book_.PixelsOf(square), book_.PixelsOf(square) + kSquarePixels);
        squares_.kinds.push_back(book_.KindOf(square));
        squares_.hashes.push_back(book_.HashOf(square));
        squares_.bookSquares.push_back(square);
      }
      ids[column] = local;
    }
    return true;
  }

  // The square of the last column, cut short: filled out with its last
  // column as libjpeg fills it.
  std::uint32_t SquareOfLast(const Band& lines, SquareKind kind) {
    const int x = wholeColumns_ * kSide;
    Band filled{};
    SquareHash hash;
    for (std::size_t y = 0; y < lines.size(); ++y) {
      QRgb* out = lastSquare_.data() + y * kSide;
      std::copy_n(lines[y] + x, kind.width, out);
      std::fill(out + kind.width, out + kSide, out[kind.width - 1]);
      filled[y] = out;
      hash.Add(out);
    }
    return book_.SquareOf(filled, 0, kind, WithKind(hash.Value(), kind));
  }

  const PageSource& page_;
  const std::size_t mostDistinct_;
  SquareBook& book_;
  int wholeColumns_ = 0;
  std::unique_ptr<QRgb[]> scratch_;  // kSide lines the page may build its lines in
  std::array<QRgb, kSquarePixels> lastSquare_{};
  PageSquares squares_;
  std::vector<SquareHash> hashes_;         // of the row of squares at hand
  std::vector<std::uint32_t> rowSquares_;  // the book's numbers of its squares
  std::vector<std::uint32_t> localOf_;     // the page's number of each of the book's squares
  // The book's number of each row of squares of lines held by the page.
  std::unordered_map<Band, std::uint32_t, BandHash> rowsByLines_;
};

}  // namespace

void SquareBook::Clear() {
  linePixels_.clear();
  linesByHash_.clear();
  rows_.clear();
  rowSquares_.clear();
  pixels_.clear();
  kinds_.clear();
  hashes_.clear();
  memoNumbers_.clear();
  squaresByHash_.clear();
  ++round_;
}

void SquareBook::Begin(int width) {
  if (width != width_ || linePixels_.size() >= kMostLinePixels || kinds_.size() > kMostSquares) {
    Clear();
    width_ = width;
  }
  for (const std::uint32_t at : heldUsed_) held_[at] = HeldLine{};
  heldUsed_.clear();
}

std::uint32_t SquareBook::FindLine(const QRgb* line, std::uint64_t hash) const {
  const auto width = static_cast<std::size_t>(width_);
  const auto [first, last] = linesByHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (std::memcmp(linePixels_.data() + it->second * width, line, width * sizeof(QRgb)) == 0) return it->second;
  }
  return kNone;
}

std::uint32_t SquareBook::LineOf(const QRgb* line, bool held) {
  HeldLine* slot = nullptr;
  if (held) {
    // Kept below half full, so that a free slot ends every search.
    if (held_.size() < 2 * (heldUsed_.size() + 1)) {
      std::vector<HeldLine> larger(std::max<std::size_t>(64, 2 * held_.size()));
      for (std::uint32_t& at : heldUsed_) {
        const HeldLine moved = held_[at];
        std::size_t to = SlotOf(moved.line, larger.size() - 1);
        while (larger[to].line != nullptr) to = (to + 1) & (larger.size() - 1);
        larger[to] = moved;
        at = static_cast<std::uint32_t>(to);
      }
      held_ = std::move(larger);
    }
    const std::size_t mask = held_.size() - 1;
    std::size_t at = SlotOf(line, mask);
    for (; held_[at].line != nullptr; at = (at + 1) & mask) {
      if (held_[at].line == line) return held_[at].number;
    }
    heldUsed_.push_back(static_cast<std::uint32_t>(at));
    slot = &held_[at];
    slot->line = line;
  }
  const std::uint64_t hash = LineHash(line, width_);
  std::uint32_t number = FindLine(line, hash);
  const auto width = static_cast<std::size_t>(width_);
  if (number == kNone && linePixels_.size() + width <= kMostLinePixels) {
    number = static_cast<std::uint32_t>(linePixels_.size() / width);
    linePixels_.insert(linePixels_.end(), line, line + width);
    linesByHash_.emplace(hash, number);
  }
  if (slot != nullptr) slot->number = number;
  return number;
}

std::size_t SquareBook::RowKeyHash::operator()(const RowKey& key) const {
  std::uint64_t hash = static_cast<std::uint64_t>(key.height);
  for (const std::uint32_t line : key.lines) hash = (hash ^ line) * kMultiplier;
  return static_cast<std::size_t>(hash ^ (hash >> 32));
}

std::uint32_t SquareBook::RowOf(const RowKey& key) const {
  const auto found = rows_.find(key);
  return found == rows_.end() ? kNone : found->second;
}

std::uint32_t SquareBook::NoteRow(const RowKey& key, const std::uint32_t* squares, std::size_t columns) {
  const auto at = static_cast<std::uint32_t>(rowSquares_.size());
  rowSquares_.insert(rowSquares_.end(), squares, squares + columns);
  rows_.emplace(key, at);
  return at;
}

std::uint32_t SquareBook::SquareOf(const std::array<const QRgb*, kSquareSide>& lines, int x, SquareKind kind,
                                   std::uint64_t hash) {
  const auto [first, last] = squaresByHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (kinds_[it->second] == kind && SameSquare(PixelsOf(it->second), lines, x)) return it->second;
  }
  const auto number = static_cast<std::uint32_t>(kinds_.size());
  for (const QRgb* line : lines) pixels_.insert(pixels_.end(), line + x, line + x + kSide);
  kinds_.push_back(kind);
  hashes_.push_back(hash);
  memoNumbers_.push_back(kNone);
  squaresByHash_.emplace(hash, number);
  return number;
}

std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct, SquareBook& book) {
  return SquareFinder(page, mostDistinct, book).Find();
}

std::optional<PageSquares> FindPageSquares(const PageSource& page, std::size_t mostDistinct) {
  SquareBook book;
  return FindPageSquares(page, mostDistinct, book);
}

}  // namespace kestrune::jpeg
