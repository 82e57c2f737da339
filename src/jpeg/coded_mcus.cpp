#include "coded_mcus.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "coefficient_writer.h"

namespace kestrune::jpeg {

namespace {

constexpr int kSide = kSquareSide;
// Each square goes to libjpeg with the square of zeros that marks its end,
// between two restarts.
constexpr unsigned kSquaresBetweenRestarts = 2;
// Squares side by side in a picture, as many as JPEG allows and an even number.
constexpr std::size_t kSquaresAcross = JPEG_MAX_DIMENSION / kSide / 2 * 2;
constexpr std::size_t kMostRows = JPEG_MAX_DIMENSION / kSide;
// The squares of zeros the tail is learnt from: their bits fill whole bytes.
constexpr std::size_t kTailsToLearnFrom = 8;

constexpr std::uint8_t kMarkerByte = 0xFF;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kEndOfImage = 0xD9;

int SamplingOf(int component) { return component == 0 ? 2 : 1; }

// A picture of squares' coefficients, every square whole, laid out as
// libjpeg asks for them.
class SquaresPicture : public CoefficientSource {
 public:
  SquaresPicture(std::size_t across, std::size_t rows) : across_(across) {
    for (int component = 0; component < kComponents; ++component) {
      const auto sampling = static_cast<std::size_t>(SamplingOf(component));
      const std::size_t width = across * sampling;
      auto& blocks = blocks_[static_cast<std::size_t>(component)];
      blocks.assign(width * rows * sampling * DCTSIZE2, 0);
      auto& rowStarts = rows_[static_cast<std::size_t>(component)];
      for (std::size_t row = 0; row < rows * sampling; ++row) {
        rowStarts.push_back(reinterpret_cast<JBLOCKROW>(blocks.data() + row * width * DCTSIZE2));
      }
    }
  }

  int Width() const { return static_cast<int>(across_) * kSide; }
  int Height() const { return static_cast<int>(rows_[0].size()) / 2 * kSide; }

  // Block `within` (as a square's blocks are ordered) of square `square`,
  // counted in reading order.
  JCOEF* Block(std::size_t square, int within) {
    const std::size_t row = square / across_;
    const std::size_t column = square % across_;
    if (within < kLumaBlocks) {
      const auto offset = static_cast<std::size_t>(within);
      return rows_[0][row * 2 + offset / 2][column * 2 + offset % 2];
    }
    const auto component = static_cast<std::size_t>(within) - kLumaBlocks + 1;
    return rows_[component][row][column];
  }

  JBLOCKARRAY Rows(int component, int first, int) override {
    return rows_[static_cast<std::size_t>(component)].data() + first;
  }

 private:
  std::size_t across_;
  std::array<std::vector<JCOEF>, kComponents> blocks_;
  std::array<std::vector<JBLOCKROW>, kComponents> rows_;
};

// The entropy-coded data of the JPEG in `encoded`, with the stuffed bytes
// taken out, cut at its restart markers.
std::vector<std::vector<std::uint8_t>> Segments(const JpegBuffer& encoded) {
  const std::uint8_t* data = encoded.Data();
  const std::size_t size = encoded.Size();
  std::vector<std::vector<std::uint8_t>> segments(1);
  for (std::size_t at = ScanStart(data, size); at < size;) {
    const std::uint8_t byte = data[at++];
    if (byte != kMarkerByte) {
      segments.back().push_back(byte);
      continue;
    }
    if (at == size) break;
    const std::uint8_t next = data[at++];
    if (next == 0) {
      segments.back().push_back(kMarkerByte);
    } else if (next >= kFirstRestart && next <= kLastRestart) {
      segments.emplace_back();
    } else if (next == kEndOfImage) {
      return segments;
    } else {
      break;
    }
  }
  throw std::logic_error("a scan without its end");
}

bool BitOf(const std::uint8_t* bytes, std::size_t bit) { return ((bytes[bit / 8] >> (7 - bit % 8)) & 1) != 0; }

}  // namespace

DcPrediction PredictionAfter(const JCOEF* coefficients) {
  constexpr std::size_t kLastLuma = std::size_t{kLumaBlocks - 1} * DCTSIZE2;
  constexpr std::size_t kCb = std::size_t{kLumaBlocks} * DCTSIZE2;
  constexpr std::size_t kCr = std::size_t{kLumaBlocks + 1} * DCTSIZE2;
  return {coefficients[kLastLuma], coefficients[kCb], coefficients[kCr]};
}

std::size_t CodedMcus::KeyHash::operator()(const McuKey& key) const {
  std::uint64_t value = key.square;
  for (const JCOEF dc : key.prediction) value = value << 16 ^ static_cast<std::uint16_t>(dc) ^ value >> 48;
  value *= 0x9E3779B97F4A7C15u;
  return static_cast<std::size_t>(value ^ value >> 32);
}

void CodedMcus::LearnTail(JpegBuffer& scratch, int quality) {
  SquaresPicture zeros(kTailsToLearnFrom, 1);
  Compressor compressor(scratch, quality);
  WriteCoefficients(compressor, zeros.Width(), zeros.Height(), zeros);
  const std::vector<std::uint8_t> bits = Segments(scratch).front();
  // Eight equal tails fill whole bytes, so no 1-bits follow them.
  const std::size_t length = bits.size() * 8 / kTailsToLearnFrom;
  std::vector<std::uint8_t> tail;
  for (std::size_t bit = 0; bit < length; ++bit) tail.push_back(BitOf(bits.data(), bit) ? 1 : 0);
  for (std::size_t copy = 1; copy < kTailsToLearnFrom; ++copy) {
    for (std::size_t bit = 0; bit < length; ++bit) {
      if ((BitOf(bits.data(), copy * length + bit) ? 1 : 0) != tail[bit]) throw std::logic_error("unequal tails");
    }
  }
  // Its last bit 0 tells it from the 1-bits that fill out a restart's byte.
  if (tail.empty() || tail.back() != 0) throw std::logic_error("a tail ending in 1");
  tail_ = std::move(tail);
}

void CodedMcus::Code(const std::vector<McuKey>& keys, const JCOEF* coefficients, JpegBuffer& scratch, int quality) {
  if (keys.empty()) return;
  if (tail_.empty()) LearnTail(scratch, quality);
  constexpr std::size_t kKeysAcross = kSquaresAcross / kSquaresBetweenRestarts;
  for (std::size_t first = 0; first < keys.size(); first += kKeysAcross * kMostRows) {
    const std::size_t count = std::min(keys.size() - first, kKeysAcross * kMostRows);
    const std::size_t keysAcross = std::min(count, kKeysAcross);
    SquaresPicture picture(keysAcross * kSquaresBetweenRestarts, (count + keysAcross - 1) / keysAcross);
    for (std::size_t i = 0; i < count; ++i) {
      const McuKey& key = keys[first + i];
      const JCOEF* square = coefficients + static_cast<std::size_t>(key.square) * kCoefficientsOfASquare;
      // Off each DC value its prediction, as libjpeg takes it off the first
      // block of each component; the rest are coded as differences anyway.
      for (int within = 0; within < kBlocksOfASquare; ++within) {
        JCOEF* block = picture.Block(2 * i, within);
        std::copy_n(square + static_cast<std::size_t>(within) * DCTSIZE2, DCTSIZE2, block);
        const std::size_t component = within < kLumaBlocks ? 0 : static_cast<std::size_t>(within - kLumaBlocks + 1);
        block[0] = static_cast<JCOEF>(block[0] - key.prediction[component]);
      }
      // The tail: zeros after the DC values the square ends with.
      for (int within = 0; within < kBlocksOfASquare; ++within) {
        const int last = within < kLumaBlocks ? kLumaBlocks - 1 : within;
        picture.Block(2 * i + 1, within)[0] = picture.Block(2 * i, last)[0];
      }
    }
    Compressor compressor(scratch, quality);
    WriteCoefficients(compressor, picture.Width(), picture.Height(), picture, kSquaresBetweenRestarts);
    const std::vector<std::vector<std::uint8_t>> segments = Segments(scratch);
    if (segments.size() < count) throw std::logic_error("fewer restarts than squares");
    for (std::size_t i = 0; i < count; ++i) {
      Remember(segments[i].data(), segments[i].size());
      byKey_.emplace(keys[first + i], static_cast<std::uint32_t>(entries_.size() - 1));
    }
  }
}

void CodedMcus::Remember(const std::uint8_t* segment, std::size_t bytes) {
  // The square's bits, the tail's, and 1-bits to the end of the byte.
  std::size_t end = bytes * 8;
  std::size_t ones = 0;
  while (ones < end && BitOf(segment, end - 1 - ones)) ++ones;
  if (ones >= 8 || end - ones < tail_.size()) throw std::logic_error("a restart without its tail");
  end -= ones + tail_.size();
  for (std::size_t bit = 0; bit < tail_.size(); ++bit) {
    if ((BitOf(segment, end + bit) ? 1 : 0) != tail_[bit]) throw std::logic_error("a restart without its tail");
  }
  const std::size_t first = words_.size();
  for (std::size_t byte = 0; byte * 8 < end; byte += 8) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
      word <<= 8;
      if (byte + i < bytes) word |= segment[byte + i];
    }
    words_.push_back(word);
  }
  // Nothing past the square's bits.
  if (end % 64 != 0) words_.back() &= ~(~std::uint64_t{0} >> (end % 64));
  entries_.push_back({first, end});
}

void CodedMcus::Clear() {
  words_.clear();
  entries_.clear();
  byKey_.clear();
  ++generation_;
}

void CodedMcus::FlipBit(std::uint32_t entry, std::size_t bit) {
  words_[entries_[entry].first + bit / 64] ^= std::uint64_t{1} << (63 - bit % 64);
  ++generation_;
}

}  // namespace kestrune::jpeg
