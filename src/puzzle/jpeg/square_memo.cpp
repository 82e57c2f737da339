#include "square_memo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestrune::jpeg {

namespace {

constexpr int kSide = kSquareSide;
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
// of `pixels`, `across` to a row, out in `band` and points `rows` at them.
// Bands start at a row of squares; what fills the last row past the squares
// does not matter.
void LayOutBand(const QRgb* pixels, std::size_t count, std::size_t across, int firstLine, int lines, QRgb* band,
                JSAMPROW* rows) {
  const std::size_t bandWidth = across * kSide;
  const std::size_t first = static_cast<std::size_t>(firstLine) / kSide * across;
  const std::size_t last = std::min(first + across, count);
  for (int line = 0; line < lines; ++line) {
    QRgb* out = band + static_cast<std::size_t>(line) * bandWidth;
    for (std::size_t square = first; square < last; ++square) {
      std::copy_n(pixels + square * kSquarePixels + static_cast<std::size_t>(line) * kSide, kSide,
                  out + (square - first) * kSide);
    }
    rows[line] = reinterpret_cast<JSAMPROW>(out);
  }
}

// Encodes `count` squares of `pixels` and copies their coefficients to `to`,
// square after square; `scratch` takes the pictures on the way.
void EncodeSquares(const QRgb* pixels, std::size_t count, JCOEF* to, JpegBuffer& scratch) {
  const std::size_t across = std::min(count, kSquaresAcross);
  std::vector<QRgb> band(across * kSquarePixels);  // one row of squares side by side
  for (std::size_t first = 0; first < count; first += kMostSquaresInAPicture) {
    const std::size_t squares = std::min(kMostSquaresInAPicture, count - first);
    const QRgb* picture = pixels + first * kSquarePixels;
    const auto squareRows = static_cast<int>((squares + across - 1) / across);
    Compressor compressor(scratch);
    EncodeLines(compressor, static_cast<int>(across) * kSide, squareRows * kSide, Input::kPagePixels,
                [&](int firstLine, int lines, JSAMPROW* rows) {
                  LayOutBand(picture, squares, across, firstLine, lines, band.data(), rows);
                });
    ReadSquares(scratch, squares, across, to + first * kCoefficientsOfASquare);
  }
}

// The coefficients of every distinct square, kCoefficientsOfASquare each:
// remembered ones from `memo`, the others encoded and remembered.
std::vector<JCOEF> SquareCoefficients(const PageSquares& squares, SquareMemo& memo, JpegBuffer& scratch) {
  std::vector<JCOEF> coefficients(squares.Count() * kCoefficientsOfASquare);
  std::vector<std::size_t> unknown;
  for (std::size_t square = 0; square < squares.Count(); ++square) {
    const JCOEF* known = memo.Find(squares.hashes[square], squares.PixelsOf(square));
    if (known == nullptr) {
      unknown.push_back(square);
    } else {
      std::copy_n(known, kCoefficientsOfASquare, coefficients.data() + square * kCoefficientsOfASquare);
    }
  }
  if (unknown.empty()) return coefficients;
  std::vector<QRgb> pixels;
  pixels.reserve(unknown.size() * kSquarePixels);
  for (const std::size_t square : unknown) {
    pixels.insert(pixels.end(), squares.PixelsOf(square), squares.PixelsOf(square) + kSquarePixels);
  }
  std::vector<JCOEF> fresh(unknown.size() * kCoefficientsOfASquare);
  EncodeSquares(pixels.data(), unknown.size(), fresh.data(), scratch);
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    const JCOEF* found = fresh.data() + i * kCoefficientsOfASquare;
    std::copy_n(found, kCoefficientsOfASquare, coefficients.data() + unknown[i] * kCoefficientsOfASquare);
    memo.Remember(squares.hashes[unknown[i]], squares.PixelsOf(unknown[i]), found);
  }
  return coefficients;
}

// Hands libjpeg the page's coefficients a block row at a time as it asks for
// them, laid out from the distinct squares', instead of whole-page arrays:
// libjpeg reads coefficient arrays only through its memory manager's
// access_virt_barray, and this object's one is replaced by Access.
class PageCoefficients {
 public:
  PageCoefficients(const PageSquares& page, const std::vector<JCOEF>& coefficients)
      : page_(page), coefficients_(coefficients) {
    for (int component = 0; component < kComponents; ++component) {
      Component& rows = components_[static_cast<std::size_t>(component)];
      rows.index = component;
      rows.sampling = SamplingOf(component);
      rows.widthInBlocks = static_cast<std::size_t>(page.columns) * static_cast<std::size_t>(rows.sampling);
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
          page_.ids.data() + static_cast<std::size_t>(blockRow / sampling) * static_cast<std::size_t>(page_.columns);
      const int within = component.index == 0 ? (blockRow % sampling) * sampling : kLumaBlocks + component.index - 1;
      JCOEF* out = component.storage.data() + static_cast<std::size_t>(row) * component.widthInBlocks * DCTSIZE2;
      component.rows[static_cast<std::size_t>(row)] = BlocksAt(out);
      for (int column = 0; column < page_.columns; ++column) {
        const JCOEF* square = coefficients_.data() + ids[column] * kCoefficientsOfASquare +
                              static_cast<std::size_t>(within) * DCTSIZE2;
        const std::size_t length = sizeof(JBLOCK) * static_cast<std::size_t>(sampling);
        std::memcpy(out, square, length);
        out += static_cast<std::ptrdiff_t>(sampling) * DCTSIZE2;
      }
    }
    return component.rows.data();
  }

  const PageSquares& page_;
  const std::vector<JCOEF>& coefficients_;
  std::array<Component, kComponents> components_;
};

}  // namespace

const JCOEF* SquareMemo::Find(std::uint64_t hash, const QRgb* pixels) const {
  const auto [first, last] = byHash_.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    const std::size_t square = it->second;
    if (std::equal(pixels, pixels + kSquarePixels, pixels_.data() + square * kSquarePixels)) {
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
    pixels_.insert(pixels_.end(), pixels, pixels + kSquarePixels);
    coefficients_.insert(coefficients_.end(), coefficients, coefficients + kCoefficientsOfASquare);
    byHash_.emplace(hash, static_cast<std::uint32_t>(square));
  } catch (...) {
    // A square half remembered would pair pixels with another's coefficients.
    pixels_.resize(square * kSquarePixels);
    coefficients_.resize(square * kCoefficientsOfASquare);
    throw;
  }
}

void EncodeBySquares(const PageSquares& squares, SquareMemo& memo, JpegBuffer& out) {
  // New squares' pictures go through `out` before the page does.
  const std::vector<JCOEF> coefficients = SquareCoefficients(squares, memo, out);
  PageCoefficients page(squares, coefficients);
  std::array<jvirt_barray_ptr, kComponents> handles = page.Handles();
  Compressor compressor(out);
  auto steps = [&] {
    compressor.Create(squares.columns * kSide, squares.rows * kSide, Input::kPagePixels);
    jpeg_compress_struct& info = compressor.Info();
    info.client_data = &page;
    info.mem->access_virt_barray = PageCoefficients::Access;
    jpeg_write_coefficients(&info, handles.data());
    jpeg_finish_compress(&info);
  };
  Guarded(compressor.Errors(), steps);
}

}  // namespace kestrune::jpeg
