/*
 * Swaps real image objects into a PDF while Qt writes it, then corrects the byte places Qt
 * recorded. writeData counts Qt's bytes and either gathers them into chunks or, from BeginImage to
 * EndImage and after BeginEnd, keeps them in captured_. EndImage notes in moves_ how far later
 * bytes shift, and Flush uses those notes to rewrite the cross-reference table before the last
 * bytes go out. BeginEnd must therefore come after the last EndImage and before Flush.
 */
#include "pdf_output.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "cross_references.h"
#include "errors/error.h"

namespace kestrune {

namespace {

// How Qt begins the image object of a stand-in, and ends its stream.
constexpr char kStandIn[] = "<<\n/Type /XObject\n/Subtype /Image\n/Width 1\n/Height 1\n/BitsPerComponent 1\n";
constexpr char kStreamEnd[] = "endstream\n";

using cross_references::kEntryBytes;
using cross_references::kPlaceDigits;

}  // namespace

PdfOutput::PdfOutput(Write write)
    : write_(std::move(write)), chunks_([this](const char* data, qint64 size) { Pass(data, size); }) {
  open(QIODevice::WriteOnly);
}

void PdfOutput::BeginImage(std::string object) {
  object_ = std::move(object);
  captured_.clear();
  capturing_ = true;
}

void PdfOutput::EndImage() {
  capturing_ = false;
  if (failure_ || discarding_) return;
  const std::int64_t capturedAt = counted_ - static_cast<std::int64_t>(captured_.size());
  const std::size_t start = captured_.find(kStandIn);
  const std::size_t end = start == std::string::npos ? start : captured_.find(kStreamEnd, start);
  if (end == std::string::npos) throw std::logic_error("no image object written for a stand-in");
  const std::size_t replaced = end + sizeof kStreamEnd - 1 - start;
  // Each entry holds the running total, so a later image adds its own difference to the last
  // entry's. A first object of 1150 bytes in place of 150 gives 1000.
  const std::int64_t longer = (moves_.empty() ? 0 : moves_.back().second) + static_cast<std::int64_t>(object_.size()) -
                              static_cast<std::int64_t>(replaced);
  moves_.emplace_back(capturedAt + static_cast<std::int64_t>(start + replaced), longer);
  Gather(captured_.data(), start);
  Gather(object_.data(), object_.size());
  Gather(captured_.data() + start + replaced, captured_.size() - start - replaced);
  captured_.clear();
  object_.clear();
}

void PdfOutput::BeginEnd() {
  captured_.clear();
  capturing_ = true;
}

// Entries ascend because counted_ only grows, so the last one at or before `place` holds the whole
// shift. With {4850, 1000} alone, 4849 stays and 4850 becomes 5850.
std::int64_t PdfOutput::Moved(std::int64_t place) const {
  const auto after = std::upper_bound(moves_.begin(), moves_.end(), place,
                                      [](std::int64_t at, const auto& move) { return at < move.first; });
  return after == moves_.begin() ? place : place + std::prev(after)->second;
}

void PdfOutput::MoveCrossReferences() {
  const std::int64_t capturedAt = counted_ - static_cast<std::int64_t>(captured_.size());
  const std::size_t table = captured_.rfind(cross_references::kTableLine);
  if (table == std::string::npos) throw std::logic_error("no cross-reference table at the end");
  const std::size_t first = table + cross_references::kTableLine.size();
  std::size_t at = captured_.find('\n', first);
  if (at == std::string::npos) throw std::logic_error("no cross-reference table at the end");
  // After the table line comes a header such as "0 12": skipping two characters leaves the count,
  // 12.
  const std::size_t entries = std::stoul(captured_.substr(first + 2, at - first - 2));
  ++at;
  for (std::size_t i = 0; i < entries && at + kEntryBytes <= captured_.size(); ++i, at += kEntryBytes) {
    // Only entries marked 'n' hold a byte place; a free entry's number is not one and must stay.
    if (captured_[at + cross_references::kKindAt] != 'n') continue;
    const std::int64_t place = std::stoll(captured_.substr(at, kPlaceDigits));
    captured_.replace(at, kPlaceDigits, cross_references::PlaceDigits(Moved(place)).data(), kPlaceDigits);
  }
  const std::size_t start = captured_.find(cross_references::kStart, at);
  if (start == std::string::npos) throw std::logic_error("no start of the cross-reference table");
  const std::size_t number = start + cross_references::kStart.size();
  const std::size_t numberEnd = captured_.find_first_not_of("0123456789", number);
  // This number may gain digits, since it follows the table and no recorded place lies after it.
  // The table itself starts one byte past the match, hence the + 1.
  captured_.replace(number, numberEnd - number,
                    std::to_string(Moved(capturedAt + static_cast<std::int64_t>(table) + 1)));
}

void PdfOutput::Flush() {
  if (capturing_ && !failure_ && !discarding_) {
    capturing_ = false;
    if (!moves_.empty()) MoveCrossReferences();
    Gather(captured_.data(), captured_.size());
    captured_.clear();
  }
  // Pass takes nothing once writing has failed.
  chunks_.Flush();
  if (failure_) std::rethrow_exception(failure_);
}

qint64 PdfOutput::readData(char* /*data*/, qint64 /*maxSize*/) { return -1; }

qint64 PdfOutput::writeData(const char* data, qint64 size) {
  if (discarding_) return size;
  if (failure_) return -1;
  // Counted before the bytes are kept or gathered, so that places follow what Qt wrote, not what
  // was handed on.
  counted_ += size;
  if (capturing_) {
    try {
      captured_.append(data, static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      failure_ = std::make_exception_ptr(OutOfMemoryError());
    }
  } else {
    Gather(data, static_cast<std::size_t>(size));
  }
  return failure_ ? -1 : size;
}

void PdfOutput::Gather(const char* data, std::size_t bytes) noexcept {
  // Pass keeps a failure rather than throwing it, and the chunk is not grown.
  chunks_.Put({data, bytes});
}

void PdfOutput::Pass(const char* data, qint64 size) noexcept {
  if (failure_ || size == 0) return;
  try {
    write_(data, size);
  } catch (...) {
    failure_ = std::current_exception();
  }
}

}  // namespace kestrune
