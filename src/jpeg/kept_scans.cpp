/*
 * Keeps eight scans, slotted by bit count modulo 8; the pointers handed out lead into the slots,
 * so a later Keep can change what they show.
 */
#include "kept_scans.h"

#include <algorithm>

namespace kestrune::jpeg {

std::pair<const KeptScan*, std::size_t> KeptScans::LongestStart(int width, int height, std::uint64_t generation,
                                                                const std::vector<std::uint32_t>& entries) const {
  std::pair<const KeptScan*, std::size_t> longest{nullptr, 0};
  for (const KeptScan& scan : scans_) {
    if (!Fits(scan, width, height, generation) || scan.entries.size() != entries.size()) continue;
    const auto common = static_cast<std::size_t>(
        std::mismatch(entries.begin(), entries.end(), scan.entries.begin()).first - entries.begin());
    // The null test lets a fitting scan that shares no entries be returned, with 0; on a tie the
    // earlier slot stays.
    if (longest.first == nullptr || common > longest.second) longest = {&scan, common};
  }
  return longest;
}

const KeptScan* KeptScans::SameRemainder(int width, int height, std::uint64_t generation, std::size_t bits) const {
  // 1003 bits look in slot 3.
  const KeptScan& scan = scans_[bits % scans_.size()];
  return Fits(scan, width, height, generation) ? &scan : nullptr;
}

void KeptScans::Keep(KeptScan scan, std::size_t bits) { scans_[bits % scans_.size()] = std::move(scan); }

}  // namespace kestrune::jpeg
