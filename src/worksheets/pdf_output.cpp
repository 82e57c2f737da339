#include "pdf_output.h"

#include <utility>

namespace kestrune {

namespace {

// Large enough that the engine's many small writes cost few calls of `write`.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

}  // namespace

PdfOutput::PdfOutput(Write write) : write_(std::move(write)) {
  chunk_.reserve(kChunkBytes);
  open(QIODevice::WriteOnly);
}

void PdfOutput::Flush() {
  if (!failure_ && !chunk_.empty()) Pass(chunk_.data(), static_cast<qint64>(chunk_.size()));
  chunk_.clear();
  if (failure_) std::rethrow_exception(failure_);
}

qint64 PdfOutput::readData(char* /*data*/, qint64 /*maxSize*/) { return -1; }

qint64 PdfOutput::writeData(const char* data, qint64 size) {
  if (discarding_) return size;
  if (failure_) return -1;
  const auto bytes = static_cast<std::size_t>(size);
  if (chunk_.size() + bytes > kChunkBytes) {
    Pass(chunk_.data(), static_cast<qint64>(chunk_.size()));
    chunk_.clear();
  }
  if (bytes >= kChunkBytes) {
    Pass(data, size);
  } else {
    // Within the capacity reserved at the start: no allocation.
    chunk_.insert(chunk_.end(), data, data + bytes);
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
