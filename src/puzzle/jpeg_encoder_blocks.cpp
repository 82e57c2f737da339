#include "jpeg_encoder_blocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>


namespace kestrune::jpeg {

namespace {

constexpr int kSide = PageBlocks::kBlockSide;
constexpr int kComponents = 3;
// Squares go to libjpeg side by side, this many in a row of a picture: one
// square wide, libjpeg's work per row of blocks made each square cost several
// times a block of a page.
constexpr std::size_t kSquaresAcross = 64;
// As many rows of them as a picture may be tall.
constexpr std::size_t kMostSquaresInAPicture = kSquaresAcross * (JPEG_MAX_DIMENSION / kSide);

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

// Copies the coefficients of squares [0, count) of the picture in `encoded`,
// `across` to a row, to `to`, square after square.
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
        const auto sampling = static_cast<std::size_t>(SamplingOf(component));
        const JBLOCKARRAY rows =
            (*info.mem->access_virt_barray)(common, arrays[component], squareRow * static_cast<JDIMENSION>(sampling),
                                            static_cast<JDIMENSION>(sampling), FALSE);
        const std::size_t within = component == 0 ? 0 : static_cast<std::size_t>(kLumaBlocks + component - 1);
        for (std::size_t square = first; square < std::min(first + across, count); ++square) {
          JCOEF* out = to + square * kCoefficientsOfASquare + within * DCTSIZE2;
          for (std::size_t row = 0; row < sampling; ++row) {
            std::memcpy(out, rows[row] + (square - first) * sampling, sizeof(JBLOCK) * sampling);
            out += sampling * DCTSIZE2;
          }
        }
      }
    }
    jpeg_finish_decompress(&info);
  };
  Guarded(decompressor.Errors(), steps);
}

// Encodes `count` squares of `pixels` and copies their coefficients to `to`,
// square after square; `scratch` takes the pictures on the way.
void EncodeSquares(const QRgb* pixels, std::size_t count, JCOEF* to, JpegBuffer& scratch) {
  const std::size_t across = std::min(count, kSquaresAcross);
  const std::size_t bandWidth = across * kSide;
  std::vector<QRgb> band(bandWidth * kSide);  // one row of squares side by side
  for (std::size_t first = 0; first < count; first += kMostSquaresInAPicture) {
    const std::size_t squares = std::min(kMostSquaresInAPicture, count - first);
    const QRgb* picture = pixels + first * PageBlocks::kBlockPixels;
    const std::size_t squareRows = (squares + across - 1) / across;
    Compressor compressor(scratch);
    EncodeLines(compressor, static_cast<int>(bandWidth), static_cast<int>(squareRows) * kSide, Input::kPagePixels,
                [&](int firstLine, int lines, JSAMPROW* rows) {
                  // Bands start at a row of squares.
                  const std::size_t row = static_cast<std::size_t>(firstLine) / kSide;
                  for (int line = 0; line < lines; ++line) {
                    QRgb* out = band.data() + static_cast<std::size_t>(line) * bandWidth;
                    for (std::size_t column = 0; column < across; ++column) {
                      const std::size_t square = row * across + column;
                      // What fills the last row past the squares does not matter.
                      if (square >= squares) break;
                      std::copy_n(picture + square * PageBlocks::kBlockPixels + static_cast<std::size_t>(line) * kSide,
                                  kSide, out + column * kSide);
                    }
                    rows[line] = reinterpret_cast<JSAMPROW>(out);
                  }
                });
    ReadSquares(scratch, squares, across, to + first * kCoefficientsOfASquare);
  }
}

const QRgb* PixelsOf(const PageBlocks& blocks, std::size_t square) {
  return blocks.pixels.data() + square * PageBlocks::kBlockPixels;
}

// The coefficients of every distinct square, kCoefficientsOfASquare each:
// remembered ones from `memo`, the others encoded and remembered.
std::vector<JCOEF> SquareCoefficients(const PageBlocks& blocks, SquareMemo& memo, JpegBuffer& scratch) {
  std::vector<JCOEF> coefficients(blocks.Count() * kCoefficientsOfASquare);
  std::vector<std::size_t> unknown;
  for (std::size_t square = 0; square < blocks.Count(); ++square) {
    const JCOEF* known = memo.Find(blocks.hashes[square], PixelsOf(blocks, square));
    if (known == nullptr) {
      unknown.push_back(square);
    } else {
      std::copy_n(known, kCoefficientsOfASquare, coefficients.data() + square * kCoefficientsOfASquare);
    }
  }
  if (unknown.empty()) return coefficients;
  std::vector<QRgb> pixels;
  pixels.reserve(unknown.size() * PageBlocks::kBlockPixels);
  for (const std::size_t square : unknown) {
    pixels.insert(pixels.end(), PixelsOf(blocks, square), PixelsOf(blocks, square) + PageBlocks::kBlockPixels);
  }
  std::vector<JCOEF> fresh(unknown.size() * kCoefficientsOfASquare);
  EncodeSquares(pixels.data(), unknown.size(), fresh.data(), scratch);
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    const JCOEF* found = fresh.data() + i * kCoefficientsOfASquare;
    std::copy_n(found, kCoefficientsOfASquare, coefficients.data() + unknown[i] * kCoefficientsOfASquare);
    memo.Remember(blocks.hashes[unknown[i]], PixelsOf(blocks, unknown[i]), found);
  }
  return coefficients;
}

// Hands libjpeg the page's coefficients a block row at a time as it asks for
// them, laid out from the distinct squares', instead of whole-page arrays:
// libjpeg reads coefficient arrays only through its memory manager's
// access_virt_barray, and this object's one is replaced by Access.
class PageCoefficients {
 public:
  PageCoefficients(const PageBlocks& blocks, const std::vector<JCOEF>& squares)
      : blocks_(blocks), squares_(squares) {
    for (int component = 0; component < kComponents; ++component) {
      Component& rows = components_[static_cast<std::size_t>(component)];
      rows.index = component;
      rows.sampling = SamplingOf(component);
      rows.widthInBlocks = static_cast<std::size_t>(blocks.columns) * static_cast<std::size_t>(rows.sampling);
      rows.storage.resize(rows.widthInBlocks * static_cast<std::size_t>(rows.sampling) * DCTSIZE2);
    }
  }

  // What jpeg_write_coefficients takes for the page: a handle per component
  // that only Access understands.
  std::array<jvirt_barray_ptr, kComponents> Handles() {
    std::array<jvirt_barray_ptr, kComponents> handles{};
    for (std::size_t component = 0; component < handles.size(); ++component) {
      handles[component] = reinterpret_cast<jvirt_barray_ptr>(&components_[component]);
    }
    return handles;
  }

  // Stands in for the memory manager's access_virt_barray; `info`'s
  // client_data is the PageCoefficients.
  static JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION firstRow,
                            JDIMENSION rowCount, boolean) {
    auto& page = *static_cast<PageCoefficients*>(info->client_data);
    return page.Rows(*reinterpret_cast<Component*>(handle), static_cast<int>(firstRow),
                     static_cast<int>(rowCount));
  }

 private:
  struct Component {
    int index = 0;
    int sampling = 1;  // blocks per square across and down
    std::size_t widthInBlocks = 0;
    std::vector<JCOEF> storage;  // `sampling` block rows
    std::array<JBLOCKROW, 2> rows{};
  };

  // Block rows [firstRow, firstRow + rowCount) of one component; libjpeg asks
  // for one square row's worth at a time.
  JBLOCKARRAY Rows(Component& component, int firstRow, int rowCount) {
    const int sampling = component.sampling;
    for (int row = 0; row < rowCount && row < sampling; ++row) {
      const int blockRow = firstRow + row;
      const std::uint32_t* ids =
          blocks_.ids.data() + static_cast<std::size_t>(blockRow / sampling) * static_cast<std::size_t>(blocks_.columns);
      const int within = component.index == 0 ? (blockRow % sampling) * sampling : kLumaBlocks + component.index - 1;
      JCOEF* out = component.storage.data() + static_cast<std::size_t>(row) * component.widthInBlocks * DCTSIZE2;
      component.rows[static_cast<std::size_t>(row)] = BlocksAt(out);
      for (int column = 0; column < blocks_.columns; ++column) {
        const JCOEF* square = squares_.data() + ids[column] * kCoefficientsOfASquare +
                              static_cast<std::size_t>(within) * DCTSIZE2;
        const std::size_t length = sizeof(JBLOCK) * static_cast<std::size_t>(sampling);
        std::memcpy(out, square, length);
        out += static_cast<std::ptrdiff_t>(sampling) * DCTSIZE2;
      }
    }
    return component.rows.data();
  }

  const PageBlocks& blocks_;
  const std::vector<JCOEF>& squares_;
  std::array<Component, kComponents> components_;
};

}  // namespace

const JCOEF* SquareMemo::Find(std::uint64_t hash, const QRgb* pixels) const {
  const auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const std::size_t square = it->second;
    if (std::equal(pixels, pixels + PageBlocks::kBlockPixels, pixels_.data() + square * PageBlocks::kBlockPixels)) {
      return coefficients_.data() + square * kCoefficientsOfASquare;
    }
  }
  return nullptr;
}

void SquareMemo::Remember(std::uint64_t hash, const QRgb* pixels, const JCOEF* coefficients) {
  if (byHash_.size() == kMostSquares) {
    pixels_.clear();
    coefficients_.clear();
    byHash_.clear();
  }
  const std::size_t square = byHash_.size();
  try {
    pixels_.insert(pixels_.end(), pixels, pixels + PageBlocks::kBlockPixels);
    coefficients_.insert(coefficients_.end(), coefficients, coefficients + kCoefficientsOfASquare);
    byHash_.emplace(hash, static_cast<std::uint32_t>(square));
  } catch (...) {
    // A square half remembered would pair pixels with another's coefficients.
    pixels_.resize(square * PageBlocks::kBlockPixels);
    coefficients_.resize(square * kCoefficientsOfASquare);
    throw;
  }
}

void EncodeFromBlocks(const PageBlocks& blocks, SquareMemo& memo, JpegBuffer& out) {
  // New squares' pictures go through `out` before the page does.
  const std::vector<JCOEF> squares = SquareCoefficients(blocks, memo, out);
  PageCoefficients page(blocks, squares);
  std::array<jvirt_barray_ptr, kComponents> handles = page.Handles();
  Compressor compressor(out);
  auto steps = [&] {
    compressor.Create(blocks.columns * kSide, blocks.rows * kSide, Input::kPagePixels);
    jpeg_compress_struct& info = compressor.Info();
    info.client_data = &page;
    info.mem->access_virt_barray = PageCoefficients::Access;
    jpeg_write_coefficients(&info, handles.data());
    jpeg_finish_compress(&info);
  };
  Guarded(compressor.Errors(), steps);
}

}  // namespace kestrune::jpeg
