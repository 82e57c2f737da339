#include "square_memo.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>
#include <utility>
#include <vector>

#include "coefficient_writer.h"
#include "errors/error.h"
#include "scan_writer.h"

namespace kestrune::jpeg {

namespace {

constexpr int kSide = kSquareSide;
// Whole squares go to libjpeg side by side, this many in a row of a picture:
// one square wide, libjpeg's work per row of blocks made each square cost
// several times a block of a page.
constexpr std::size_t kSquaresAcross = 64;
// As many squares as a picture may be wide or tall.
constexpr std::size_t kMostSquaresAlong = JPEG_MAX_DIMENSION / kSide;

JBLOCKROW BlocksAt(JCOEF* coefficients) { return reinterpret_cast<JBLOCKROW>(coefficients); }

// Luma is sampled 2 × 2 per square, the two chroma components once.
int SamplingOf(int component) { return component == 0 ? 2 : 1; }

// A decompression object reading from memory, destroyed however its use ends.
class Decompressor {
 public:
  Decompressor() { info_.err = &errors_.base; }
  ~Decompressor() { jpeg_destroy_decompress(&info_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  ErrorManager& Errors() { return errors_; }
  jpeg_decompress_struct& Info() { return info_; }

 private:
  ErrorManager errors_;
  jpeg_decompress_struct info_{};
};

// Copies the blocks of `component` of squares [first, last), which lie side
// by side from the left of `rows`, to their places among the squares of `to`.
void CopyComponent(JBLOCKARRAY rows, int component, std::size_t first, std::size_t last, JCOEF* to) {
  const auto sampling = static_cast<std::size_t>(SamplingOf(component));
  const std::size_t within = component == 0 ? 0 : static_cast<std::size_t>(kLumaBlocks + component - 1);
  for (std::size_t square = first; square < last; ++square) {
    JCOEF* out = to + square * kCoefficientsOfASquare + within * DCTSIZE2;
    for (std::size_t row = 0; row < sampling; ++row) {
      std::memcpy(out, rows[row] + (square - first) * sampling, sizeof(JBLOCK) * sampling);
      out += sampling * DCTSIZE2;
    }
  }
}

// Copies the coefficients of squares [0, count) of the picture in `encoded`,
// `across` to a row, to `to`, square after square. The blocks libjpeg made
// up past the edge of a picture of squares cut short are read as it coded
// them.
void ReadSquares(const JpegBuffer& encoded, std::size_t count, std::size_t across, JCOEF* to) {
  Decompressor decompressor;
  auto steps = [&] {
    jpeg_decompress_struct& info = decompressor.Info();
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, encoded.Data(), encoded.Size());
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr* arrays = jpeg_read_coefficients(&info);
    const auto common = reinterpret_cast<j_common_ptr>(&info);
    for (std::size_t first = 0; first < count; first += across) {
      const auto squareRow = static_cast<JDIMENSION>(first / across);
      for (int component = 0; component < kComponents; ++component) {
        const auto sampling = static_cast<JDIMENSION>(SamplingOf(component));
        const JBLOCKARRAY rows =
            (*info.mem->access_virt_barray)(common, arrays[component], squareRow * sampling, sampling, FALSE);
        CopyComponent(rows, component, first, std::min(first + across, count), to);
      }
    }
    jpeg_finish_decompress(&info);
  };
  Guarded(decompressor.Errors(), steps);
}

// Lays lines [firstLine, firstLine + lines) of a picture of `count` squares
// of `pixels`, `across` to a row, `width` pixels of each, out in `band` and
// points `rows` at them. Bands start at a row of squares; what fills the last
// row past the squares does not matter.
void LayOutBand(const QRgb* pixels, std::size_t count, std::size_t across, int width, int firstLine, int lines,
                QRgb* band, JSAMPROW* rows) {
  const std::size_t bandWidth = across * kSide;
  const std::size_t first = static_cast<std::size_t>(firstLine) / kSide * across;
  const std::size_t last = std::min(first + across, count);
  for (int line = 0; line < lines; ++line) {
    QRgb* out = band + static_cast<std::size_t>(line) * bandWidth;
    for (std::size_t square = first; square < last; ++square) {
      std::copy_n(pixels + square * kSquarePixels + static_cast<std::size_t>(line) * kSide, width,
                  out + (square - first) * kSide);
    }
    rows[line] = reinterpret_cast<JSAMPROW>(out);
  }
}

// Encodes `count` squares of `pixels`, all of `kind`, and copies their
// coefficients to `to`, square after square; `scratch` takes the pictures on
// the way. Squares cut short go in pictures cut short the same way, one
// column (or row) of them, so libjpeg fills them out as on the page.
void EncodeSquares(const QRgb* pixels, std::size_t count, SquareKind kind, JCOEF* to, JpegBuffer& scratch,
                   int quality) {
  const bool wide = kind.width == kSide;
  const bool tall = kind.height == kSide;
  const std::size_t across = wide ? std::min(count, tall ? kSquaresAcross : kMostSquaresAlong) : 1;
  const std::size_t mostInAPicture = across * (tall ? kMostSquaresAlong : 1);
  std::vector<QRgb> band(across * kSquarePixels);  // one row of squares side by side
  for (std::size_t first = 0; first < count; first += mostInAPicture) {
    const std::size_t squares = std::min(mostInAPicture, count - first);
    const QRgb* picture = pixels + first * kSquarePixels;
    const auto squareRows = static_cast<int>((squares + across - 1) / across);
    Compressor compressor(scratch, quality);
    EncodeLines(compressor, wide ? static_cast<int>(across) * kSide : kind.width,
                tall ? squareRows * kSide : kind.height, Input::kPagePixels,
                [&](int firstLine, int lines, JSAMPROW* rows) {
                  LayOutBand(picture, squares, across, kind.width, firstLine, lines, band.data(), rows);
                });
    ReadSquares(scratch, squares, across, to + first * kCoefficientsOfASquare);
  }
}

// A page of zeros, for its headers.
class ZeroBlocks : public CoefficientSource {
 public:
  explicit ZeroBlocks(int width) : zeros_(static_cast<std::size_t>(width / kSide + 1) * 2 * DCTSIZE2, 0) {
    rows_.fill(BlocksAt(zeros_.data()));
  }
  JBLOCKARRAY Rows(int, int, int) override { return rows_.data(); }

 private:
  std::vector<JCOEF> zeros_;
  std::array<JBLOCKROW, 2> rows_{};
};

// Finds, for each square of the page in reading order, the coded bits of it
// after the square before: the entry of `mcus` for each.
class PageMcus {
 public:
  PageMcus(const PageSquares& squares, const std::vector<std::uint32_t>& remembered, SquareMemo& memo)
      : squares_(squares),
        remembered_(remembered),
        memo_(memo),
        pairs_(memo.Pairs()),
        slots_(pairs_.table),
        used_(pairs_.filled) {
    // At most a pair for each square of the page, or for each two distinct squares.
    const std::size_t pairs = std::min(squares.ids.size(), squares.Count() * (squares.Count() + 1));
    // The pages of a batch share nearly all their pairs: the table is kept
    // from page to page, as long as its entries stand for the same bits,
    // and started again, with room for a few pages, once the page's pairs
    // might fill more than half of it.
    const std::uint64_t generation = memo.Mcus().Generation();
    if (!pairs_.valid || pairs_.generation != generation || slots_.size() < 2 * (used_.size() + pairs)) {
      std::size_t capacity = 16;
      while (capacity < 4 * pairs) capacity *= 2;
      pairs_.valid = false;
      if (slots_.size() != capacity) {
        slots_.assign(capacity, Slot{});
      } else {
        for (const std::uint32_t at : used_) slots_[at] = Slot{};
      }
      used_.clear();
      pairs_.generation = generation;
      pairs_.valid = true;
    }
  }

  std::vector<std::uint32_t> Entries(JpegBuffer& scratch) {
    // First the slot of each square's pair, and the pairs not coded yet.
    std::vector<std::uint32_t> entries(squares_.ids.size());
    std::vector<McuKey> unknown;
    std::vector<std::uint32_t> unknownSlots;
    const auto columns = static_cast<std::size_t>(squares_.columns);
    // Rows of squares of one name after the same square have the same
    // pairs: the first one's slots serve the others (a page repeats its rows).
    struct RowMet {
      std::uint32_t before;
      std::uint32_t name;
      std::size_t first;
    };
    constexpr std::size_t kMostRowsMet = 64;
    std::array<RowMet, kMostRowsMet> rowsMet{};
    std::size_t rowsMetCount = 0;
    std::vector<std::size_t> found;                           // the first squares of rows found pair by pair
    std::vector<std::pair<std::size_t, std::size_t>> copies;  // of rows from rows found
    std::uint32_t before = kFirst;
    for (std::size_t first = 0; first < entries.size(); first += columns) {
      const std::uint32_t name = squares_.rowNames[first / columns];
      if (name != PageSquares::kNoName) {
        const RowMet* const end = rowsMet.data() + rowsMetCount;
        const RowMet* met = std::find_if(std::as_const(rowsMet).data(), end,
                                         [&](const RowMet& row) { return row.before == before && row.name == name; });
        if (met != end) {
          copies.push_back({first, met->first});
          before = squares_.ids[first + columns - 1];
          continue;
        }
        if (rowsMetCount < kMostRowsMet) rowsMet[rowsMetCount++] = {before, name, first};
      }
      found.push_back(first);
      for (std::size_t i = first; i < first + columns; ++i) {
        const std::uint32_t square = squares_.ids[i];
        const std::uint32_t at = SlotOf(before == kFirst ? kFirst : remembered_[before], remembered_[square]);
        Slot& slot = slots_[at];
        if (slot.entry == CodedMcus::kNone) {
          slot.key = {remembered_[square],
                      before == kFirst ? DcPrediction{} : PredictionAfter(memo_.CoefficientsOf(remembered_[before]))};
          slot.entry = memo_.Mcus().Find(slot.key);
          if (slot.entry == CodedMcus::kNone) {
            slot.entry = kUnknown;
            unknown.push_back(slot.key);
            unknownSlots.push_back(at);
          }
        }
        entries[i] = at;
        before = square;
      }
    }
    if (!unknown.empty()) {
      // Squares alike after squares with alike last DC values are coded once.
      std::sort(unknown.begin(), unknown.end(), Less);
      unknown.erase(std::unique(unknown.begin(), unknown.end()), unknown.end());
      // Slots of no entry must not outlast a failure.
      pairs_.valid = false;
      memo_.Mcus().Code(unknown, memo_.AllCoefficients(), scratch, memo_.Quality());
      for (const std::uint32_t at : unknownSlots) slots_[at].entry = memo_.Mcus().Find(slots_[at].key);
      // Coding new pairs makes no entry stand for other bits.
      pairs_.generation = memo_.Mcus().Generation();
      pairs_.valid = true;
    }
    // The rows found hold slots, those copied from them none yet.
    for (const std::size_t first : found) {
      for (std::size_t i = first; i < first + columns; ++i) entries[i] = slots_[entries[i]].entry;
    }
    for (const auto& [first, from] : copies) {
      std::copy_n(entries.begin() + static_cast<std::ptrdiff_t>(from), columns,
                  entries.begin() + static_cast<std::ptrdiff_t>(first));
    }
    return entries;
  }

 private:
  static constexpr std::uint32_t kFirst = UINT32_MAX;  // before the first square
  static constexpr std::uint32_t kUnknown = UINT32_MAX - 1;

  using Slot = PairSlot;

  static bool Less(const McuKey& a, const McuKey& b) {
    return std::tie(a.square, a.prediction) < std::tie(b.square, b.prediction);
  }

  // The page's pairs of squares in a table of their own, open addressing:
  // a page has few, and looks each up many times.
  std::uint32_t SlotOf(std::uint32_t before, std::uint32_t square) {
    const std::uint64_t pair = static_cast<std::uint64_t>(before) << 32 | square;
    const std::uint64_t hash = pair * 0x9E3779B97F4A7C15u;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash >> 32) & mask;; at = (at + 1) & mask) {
      Slot& slot = slots_[at];
      if (slot.pair == pair) return static_cast<std::uint32_t>(at);
      if (slot.pair == UINT64_MAX) {
        used_.push_back(static_cast<std::uint32_t>(at));
        slot.pair = pair;
        return static_cast<std::uint32_t>(at);
      }
    }
  }

  const PageSquares& squares_;
  const std::vector<std::uint32_t>& remembered_;
  SquareMemo& memo_;
  PairTable& pairs_;
  std::vector<Slot>& slots_;
  std::vector<std::uint32_t>& used_;
};

}  // namespace

std::uint32_t SquareMemo::Find(std::uint64_t hash, SquareKind kind, const QRgb* pixels) const {
  const auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const std::size_t square = it->second;
    if (kinds_[square] == kind && std::equal(pixels, pixels + kSquarePixels, pixels_.data() + square * kSquarePixels)) {
      return it->second;
    }
  }
  return CodedMcus::kNone;
}

std::size_t SquareMemo::Unforeseen(const PageSquares& squares) const {
  std::size_t count = 0;
  for (std::uint32_t square = 0; square < squares.Count(); ++square) {
    const std::uint64_t hash = squares.hashes[square];
    if (Find(hash, squares.kinds[square], squares.PixelsOf(square)) == CodedMcus::kNone &&
        !std::binary_search(linesPage_.begin(), linesPage_.end(), hash)) {
      ++count;
    }
  }
  return count;
}

void SquareMemo::NoteLinesPage(const PageSquares& squares) {
  linesPage_ = squares.hashes;
  std::sort(linesPage_.begin(), linesPage_.end());
}

void SquareMemo::Forget() {
  book_.ForgetMemoNumbers();
  pixels_.clear();
  kinds_.clear();
  coefficients_.clear();
  byHash_.clear();
  mcus_.Clear();
}

std::vector<std::uint32_t> SquareMemo::Remember(const PageSquares& squares, JpegBuffer& scratch) {
  if (kinds_.size() + squares.Count() > kMostSquares) Forget();
  if (mcus_.Count() > kMostMcus) mcus_.Clear();
  std::vector<std::uint32_t> numbers(squares.Count(), CodedMcus::kNone);
  // Squares found by this memo's book have the numbers the book noted.
  static_assert(SquareBook::kNone == CodedMcus::kNone);
  const bool inBook = squares.book == &book_ && squares.bookRound == book_.Round();
  // The new squares, by kind, since each kind is encoded in pictures of its own.
  std::map<std::pair<int, int>, std::vector<std::uint32_t>> unknown;
  for (std::uint32_t square = 0; square < squares.Count(); ++square) {
    if (inBook) numbers[square] = book_.MemoNumberOf(squares.bookSquares[square]);
    if (numbers[square] == CodedMcus::kNone) {
      numbers[square] = Find(squares.hashes[square], squares.kinds[square], squares.PixelsOf(square));
      if (inBook && numbers[square] != CodedMcus::kNone)
        book_.NoteMemoNumber(squares.bookSquares[square], numbers[square]);
    }
    if (numbers[square] == CodedMcus::kNone) {
      unknown[{squares.kinds[square].width, squares.kinds[square].height}].push_back(square);
    }
  }
  for (const auto& [size, ofKind] : unknown) {
    const SquareKind kind{size.first, size.second};
    std::vector<QRgb> pixels;
    pixels.reserve(ofKind.size() * kSquarePixels);
    for (const std::uint32_t square : ofKind) {
      pixels.insert(pixels.end(), squares.PixelsOf(square), squares.PixelsOf(square) + kSquarePixels);
    }
    std::vector<JCOEF> fresh(ofKind.size() * kCoefficientsOfASquare);
    EncodeSquares(pixels.data(), ofKind.size(), kind, fresh.data(), scratch, quality_);
    const std::size_t first = kinds_.size();
    try {
      pixels_.insert(pixels_.end(), pixels.begin(), pixels.end());
      coefficients_.insert(coefficients_.end(), fresh.begin(), fresh.end());
      kinds_.insert(kinds_.end(), ofKind.size(), kind);
      for (std::size_t i = 0; i < ofKind.size(); ++i) {
        const auto number = static_cast<std::uint32_t>(first + i);
        byHash_.emplace(squares.hashes[ofKind[i]], number);
        numbers[ofKind[i]] = number;
        if (inBook) book_.NoteMemoNumber(squares.bookSquares[ofKind[i]], number);
      }
    } catch (...) {
      // A square half remembered would pair pixels with another's coefficients.
      Forget();
      throw;
    }
  }
  return numbers;
}

const std::vector<std::uint8_t>& SquareMemo::HeaderOf(int width, int height, JpegBuffer& scratch) {
  const auto found = headers_.find({width, height});
  if (found != headers_.end()) return found->second;
  // A batch makes pages of one size, the window of a few.
  constexpr std::size_t kMostSizes = 8;
  if (headers_.size() == kMostSizes) headers_.clear();
  ZeroBlocks zeros(width);
  Compressor compressor(scratch, quality_);
  WriteCoefficients(compressor, width, height, zeros);
  const std::size_t length = ScanStart(scratch.Data(), scratch.Size());
  return headers_.emplace(std::pair{width, height}, std::vector<std::uint8_t>(scratch.Data(), scratch.Data() + length))
      .first->second;
}

namespace {

// What WriteRows wrote, and the bytes of a shifted plain scan that end it.
struct WrittenRows {
  std::size_t bytes = 0;
  const std::uint8_t* rest = nullptr;
  std::size_t restBytes = 0;
};

// Writes the rows of squares of `entries` from `row` on, `columns` to a row;
// after the last row that differs from the plain page's, ends with the rest
// of a shifted plain scan once one starts its row at the same bit.
WrittenRows WriteRows(const std::vector<std::uint32_t>& entries, std::size_t columns, std::size_t row,
                      std::size_t lastDiffering, const WrittenScan* plain, ReferenceScans& reference,
                      const CodedMcus& mcus, ScanWriter& scan) {
  const std::size_t rows = entries.size() / columns;
  for (; row < rows; ++row) {
    if (plain != nullptr && row > lastDiffering) {
      const ScanMark mark = scan.Mark();
      const int shift =
          (mark.partialBits - plain->rows[row].partialBits + ReferenceScans::kShifts) % ReferenceScans::kShifts;
      const WrittenScan* shifted = reference.Shifted(shift, mcus);
      if (shifted != nullptr && mark.SameByteAs(shifted->rows[row])) {
        const std::size_t from = shifted->rows[row].bytes;
        return {scan.FinishBefore(), shifted->bytes.data() + from, shifted->bytes.size() - from};
      }
    }
    for (std::size_t i = row * columns; i < (row + 1) * columns; ++i) {
      scan.Append(mcus.Words(entries[i]), mcus.Bits(entries[i]));
    }
  }
  return {scan.Finish()};
}

BytePiece PieceOf(const std::uint8_t* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), static_cast<qint64>(size)};
}

}  // namespace

void EncodeBySquares(const PageSquares& squares, SquareMemo& memo, JpegBuffer& out) {
  static constexpr std::uint8_t kEndOfImage[] = {0xFF, 0xD9};
  const int width = (squares.columns - 1) * kSide + squares.lastWidth;
  const int height = (squares.rows - 1) * kSide + squares.lastHeight;
  // The pictures libjpeg encodes on the way go through `out` before the page does.
  const std::vector<std::uint32_t> remembered = memo.Remember(squares, out);
  const std::vector<std::uint32_t> entries = PageMcus(squares, remembered, memo).Entries(out);
  const std::vector<std::uint8_t>& header = memo.HeaderOf(width, height, out);
  const CodedMcus& mcus = memo.Mcus();
  const bool dropOneStuffing = memo.TakeDropOneStuffing();
  const auto columns = static_cast<std::size_t>(squares.columns);
  const std::uint64_t generation = mcus.Generation();
  ReferenceScans& reference = memo.Reference();
  // A scan with a stuffed byte left out takes nothing from the plain page's, nor teaches it.
  const WrittenScan* plain = !dropOneStuffing && reference.Fits(width, height, generation, entries.size())
                                 ? reference.Shifted(0, mcus)
                                 : nullptr;
  std::size_t row = 0;
  std::size_t lastDiffering = 0;
  if (plain != nullptr) {
    const std::vector<std::uint32_t>& theirs = reference.Entries();
    const auto first =
        static_cast<std::size_t>(std::mismatch(entries.begin(), entries.end(), theirs.begin()).first - entries.begin());
    // The plain page itself is still written from its last row on.
    row = std::min(first / columns, static_cast<std::size_t>(squares.rows) - 1);
    const auto last = static_cast<std::size_t>(std::mismatch(entries.rbegin(), entries.rend(), theirs.rbegin()).first -
                                               entries.rbegin());
    lastDiffering = first == entries.size() ? row : (entries.size() - 1 - last) / columns;
  }
  // The writer puts 8 bytes at a time, from the rows at `row` on and the
  // bits of a byte the plain scan left. The bytes it writes are the piece in
  // the storage; the header, the plain scan's before them and a shifted
  // plain scan's after them stay where they lie.
  std::size_t bits = CHAR_BIT;
  for (std::size_t i = row * columns; i < entries.size(); ++i) bits += mcus.Bits(entries[i]);
  if (!out.Grow(ScanWriter::MostBytes(bits) + 8)) throw OutOfMemoryError();
  std::uint8_t* bytes = out.Storage();
  std::array<BytePiece, JpegBuffer::kMostPieces> pieces{};
  std::size_t count = 0;
  pieces[count++] = PieceOf(header.data(), header.size());
  ScanWriter scan(bytes, dropOneStuffing);
  if (plain != nullptr) {
    pieces[count++] = PieceOf(plain->bytes.data(), plain->rows[row].bytes);
    scan.Resume(plain->rows[row]);
  }
  const WrittenRows written = WriteRows(entries, columns, row, lastDiffering, plain, reference, mcus, scan);
  const std::size_t stored = count;
  pieces[count++] = PieceOf(bytes, written.bytes);
  if (written.rest != nullptr) pieces[count++] = PieceOf(written.rest, written.restBytes);
  pieces[count++] = PieceOf(kEndOfImage, sizeof kEndOfImage);
  out.SetPieces({pieces.data(), count}, stored);
  if (!dropOneStuffing) {
    try {
      reference.Note(width, height, generation, columns, entries);
    } catch (const std::bad_alloc&) {
      // Only the next page's speed depends on it.
    }
  }
}

}  // namespace kestrune::jpeg
