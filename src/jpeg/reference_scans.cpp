/*
 * Keeps a reference page as numbers of coded squares, along with its written scan for each of
 * eight bit offsets. Note feeds in finished pages and corrects the reference row by row, by
 * agreement between recent pages. Shifted writes a scan only when asked for and caches it, or
 * caches the refusal. The two meet in a stale flag: Note and Restart only set it, and the next
 * Shifted call drops the old scans, so pointers handed out earlier last until then.
 */
#include "reference_scans.h"

#include <algorithm>
#include <new>

namespace kestrune::jpeg {

const WrittenScan* ReferenceScans::Shifted(int shift, const CodedMcus& mcus) {
  if (stale_) {
    for (auto& scan : shifted_) scan.reset();
    tooLarge_.fill(false);
    stale_ = false;
  }
  const auto at = static_cast<std::size_t>(shift);
  if (shifted_[at]) return &*shifted_[at];
  if (tooLarge_[at]) return nullptr;
  // The leading zero bits count towards the buffer size too, as they are appended like any others.
  std::size_t bits = static_cast<std::size_t>(shift);
  for (const std::uint32_t entry : entries_) bits += mcus.Bits(entry);
  try {
    WrittenScan scan;
    // The writer puts 8 bytes at a time.
    scan.bytes.resize(ScanWriter::MostBytes(bits) + 8);
    ScanWriter writer(scan.bytes.data());
    constexpr std::uint64_t kZeros = 0;
    writer.Append(&kZeros, static_cast<std::size_t>(shift));
    scan.rows.reserve(entries_.size() / columns_);
    // Relies on the entries being whole rows: the inner loop reads a full row from each start.
    for (std::size_t first = 0; first < entries_.size(); first += columns_) {
      scan.rows.push_back(writer.Mark());
      for (std::size_t i = first; i < first + columns_; ++i)
        writer.Append(mcus.Words(entries_[i]), mcus.Bits(entries_[i]));
    }
    scan.bytes.resize(writer.Finish());
    if (scan.bytes.size() > kMostBytes) {
      // Remembered so that later calls do not write the scan again just to discard it, until the
      // reference changes.
      tooLarge_[at] = true;
      return nullptr;
    }
    scan.bytes.shrink_to_fit();
    shifted_[at] = std::move(scan);
    return &*shifted_[at];
  } catch (const std::bad_alloc&) {
    // Only the pages' speed depends on it.
    tooLarge_[at] = true;
    return nullptr;
  }
}

void ReferenceScans::Note(int width, int height, std::uint64_t generation, std::size_t columns,
                          const std::vector<std::uint32_t>& entries) {
  if (columns == 0) return;
  if (!Fits(width, height, generation, entries.size()) || columns_ != columns) {
    Restart(width, height, generation, columns, entries);
    return;
  }
  lastPages_[nextPage_] = entries;
  nextPage_ = (nextPage_ + 1) % lastPages_.size();
  bool changed = false;
  for (std::size_t first = 0; first < entries_.size(); first += columns_) {
    const auto rowOf = [&](const std::vector<std::uint32_t>& page) {
      return page.begin() + static_cast<std::ptrdiff_t>(first);
    };
    const auto same = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
      return !a.empty() && !b.empty() &&
             std::equal(rowOf(a), rowOf(a) + static_cast<std::ptrdiff_t>(columns_), rowOf(b));
    };
    // Compares pages 0 and 1, 1 and 2, then 2 and 0. With rows A, B, A and B in the reference,
    // only the last pair agrees, so A is copied in. If all three differ, the row stays.
    for (std::size_t one = 0; one < lastPages_.size(); ++one) {
      const std::vector<std::uint32_t>& page = lastPages_[one];
      const std::vector<std::uint32_t>& other = lastPages_[(one + 1) % lastPages_.size()];
      if (!same(page, other) || same(page, entries_)) continue;
      std::copy_n(rowOf(page), columns_, entries_.begin() + static_cast<std::ptrdiff_t>(first));
      changed = true;
      break;
    }
  }
  if (changed) stale_ = true;
}

void ReferenceScans::Restart(int width, int height, std::uint64_t generation, std::size_t columns,
                             const std::vector<std::uint32_t>& entries) {
  width_ = width;
  height_ = height;
  generation_ = generation;
  columns_ = columns;
  // Set before anything that can throw, so scans of the old entries are never served for new ones.
  stale_ = true;
  for (auto& page : lastPages_) page.clear();
  // Empty, it fits no page, should the copy fail.
  entries_.clear();
  entries_ = entries;
  lastPages_[0] = entries;
  nextPage_ = 1;
}

}  // namespace kestrune::jpeg
