#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "scan_writer.h"

namespace kestrune::jpeg {

// A page's scan as made from its coded squares (their entries of CodedMcus,
// of one generation), with a mark at the start of each row of squares.
struct KeptScan {
  int width = 0;
  int height = 0;
  std::uint64_t generation = 0;
  std::vector<std::uint32_t> entries;
  std::vector<std::uint8_t> bytes;  // stuffed, the last byte filled out
  std::vector<ScanMark> rows;
};

// The scans of the pages before, one for each remainder of their bits by 8.
// The pages of a batch differ around their odd cells only, so a page's scan
// begins as one before it, and past its odd cell goes on as one whose bits
// have the same remainder: those put the same bits in the same places of
// their bytes, so the bytes are the same.
class KeptScans {
 public:
  // The largest scan kept: a 1024 page's is about half of it.
  static constexpr std::size_t kMostBytes = std::size_t{1} << 20;

  // The scan of this size and generation whose entries begin as `entries`
  // do for the most entries, and how many those are; nullptr when none.
  std::pair<const KeptScan*, std::size_t> LongestStart(int width, int height, std::uint64_t generation,
                                                       const std::vector<std::uint32_t>& entries) const;
  // The scan of this size and generation whose bits have the remainder of
  // `bits` by 8; nullptr when none.
  const KeptScan* SameRemainder(int width, int height, std::uint64_t generation, std::size_t bits) const;
  // Keeps `scan` of `bits` bits in place of the one of the same remainder.
  void Keep(KeptScan scan, std::size_t bits);

 private:
  static bool Fits(const KeptScan& scan, int width, int height, std::uint64_t generation) {
    return !scan.rows.empty() && scan.width == width && scan.height == height && scan.generation == generation;
  }

  std::array<KeptScan, 8> scans_;
};

}  // namespace kestrune::jpeg
