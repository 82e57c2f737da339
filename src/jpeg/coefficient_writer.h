#pragma once

#include <array>

#include "compressor.h"

namespace kestrune::jpeg {

inline constexpr int kComponents = 3;

// Blocks handed to libjpeg as it asks for them, instead of whole-picture
// arrays: libjpeg reads the coefficients it writes only through its memory
// manager's access_virt_barray, which WriteCoefficients replaces.
class CoefficientSource {
 public:
  virtual ~CoefficientSource() = default;
  // Block rows [first, first + count) of `component` (0 luma, 1 Cb, 2 Cr);
  // libjpeg asks for one row of squares' worth at a time. Must not throw.
  virtual JBLOCKARRAY Rows(int component, int first, int count) = 0;
};

// Encodes the blocks of `source` as a width × height picture with the page
// settings and a restart marker every `restartInterval` squares (0: none),
// as jpeg_write_coefficients does. Throws as Guarded does.
void WriteCoefficients(Compressor& compressor, int width, int height, CoefficientSource& source,
                       unsigned restartInterval = 0);

// Where the entropy-coded data of a JPEG starts: past the marker segments up
// to and including the scan header. Throws std::logic_error when the bytes
// are not such a JPEG.
std::size_t ScanStart(const std::uint8_t* data, std::size_t size);

}  // namespace kestrune::jpeg
