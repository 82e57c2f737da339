#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "one_bit_png.h"
#include "puzzle/page_source.h"

namespace kestrune {

// What a page's pixels need of a PNG: the smallest kind that holds them all.
enum class PngPixels {
  kBlackAndWhite,  // only pure black and pure white: 1-bit grey
  kGrey,           // only greys: 8-bit grey
  kColour,         // anything else: 8-bit RGB
};

// Reads every line of `page` once.
PngPixels PngPixelsOf(const PageSource& page);

// Encodes pages as PNG, each pixel exactly as the page has it, in the kind
// PngPixelsOf gives: a page of black and white by OneBitPng, which makes use
// of its repeated rows, any other (and a page without pixels) by libpng with
// its own settings (its compression level and filters). It keeps its buffers
// for the next page.
class PngEncoder {
 public:
  // Throws Error(messages::kOutOfMemory) when memory cannot be had, and
  // Error with libpng's message when libpng fails.
  void Encode(const PageSource& page);

  const std::uint8_t* Data() const { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }

 private:
  OneBitPng oneBit_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kestrune
