#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "coded_mcus.h"
#include "scan_writer.h"

namespace kestrune::jpeg {

// A scan written out, with a mark at the start of each row of squares.
struct WrittenScan {
  std::vector<std::uint8_t> bytes;  // stuffed, the last byte filled out
  std::vector<ScanMark> rows;
};

// The squares of a batch's plain page, the one its pages are without their
// odd cells, by their entries of CodedMcus (of one generation), and its scan
// as though 0 to 7 bits came before it. A page's scan is the plain one's up
// to its first row of squares that differs; after its last, it goes on as
// the plain scan shifted so that its rows start at the same bit of a byte,
// which puts the same bits in the same places, so the bytes are the same.
// The plain page is learnt from the pages themselves: each row of squares as
// two of the last three pages have it, or else as the first page had it.
class ReferenceScans {
 public:
  // The largest scan kept: a 1024 page's is about half of it.
  static constexpr std::size_t kMostBytes = std::size_t{1} << 20;
  static constexpr int kShifts = 8;

  // Whether a page of this size, generation and columns of squares has a
  // reference to go from.
  bool Fits(int width, int height, std::uint64_t generation, std::size_t entries) const {
    return !entries_.empty() && width_ == width && height_ == height && generation_ == generation &&
           entries_.size() == entries;
  }
  const std::vector<std::uint32_t>& Entries() const { return entries_; }
  // The plain scan after `shift` bits, written on first use; nullptr when it
  // is larger than kMostBytes or memory for it is refused. Those of a plain
  // page that Note has changed since are let go first, so that each lasts
  // until the next page begins.
  const WrittenScan* Shifted(int shift, const CodedMcus& mcus);

  // Learns from a page of `columns` squares across just encoded.
  void Note(int width, int height, std::uint64_t generation, std::size_t columns,
            const std::vector<std::uint32_t>& entries);

 private:
  void Restart(int width, int height, std::uint64_t generation, std::size_t columns,
               const std::vector<std::uint32_t>& entries);

  int width_ = 0;
  int height_ = 0;
  std::uint64_t generation_ = 0;
  std::size_t columns_ = 0;
  std::vector<std::uint32_t> entries_;
  std::array<std::optional<WrittenScan>, kShifts> shifted_;
  std::array<bool, kShifts> tooLarge_{};
  bool stale_ = false;                                   // the scans are of entries Note has changed
  std::array<std::vector<std::uint32_t>, 3> lastPages_;  // in turn
  std::size_t nextPage_ = 0;
};

}  // namespace kestrune::jpeg
