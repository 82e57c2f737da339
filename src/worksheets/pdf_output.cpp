#include "pdf_output.h"

#include <utility>

namespace kestrune {

namespace {

// Large enough that the engine's many small writes cost few calls of `write`.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

}  // namespace

PdfOutput::PdfOutput(Write write) : write_(std::move(write)) {
  block_.reserve(kBlockBytes);
  open(QIODevice::WriteOnly);
}

void PdfOutput::Flush() {
  if (!failure_ && !block_.empty()) Pass(block_.data(), static_cast<qint64>(block_.size()));
  block_.clear();
  if (failure_) std::rethrow_exception(failure_);
}

qint64 PdfOutput::readData(char* /*data*/, qint64 /*maxSize*/) { return -1; }

qint64 PdfOutput::writeData(const char* data, qint64 size) {
  if (discarding_) return size;
  if (failure_) return -1;
  const auto bytes = static_cast<std::size_t>(size);
  if (block_.size() + bytes > kBlockBytes) {
    Pass(block_.data(), static_cast<qint64>(block_.size()));
    block_.clear();
  }
  if (bytes >= kBlockBytes) {
    Pass(data, size);
  } else {
    // Within the capacity reserved at the start: no allocation.
    block_.insert(block_.end(), data, data + bytes);
  }
  return failure_ ? -1 : size;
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
