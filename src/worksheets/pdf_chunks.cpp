#include "pdf_chunks.h"

#include <utility>

namespace kestrune {

namespace {

// Large enough that a PDF's many small pieces cost few calls of `write`.
constexpr std::size_t kChunkBytes = std::size_t{64} * 1024;

}  // namespace

PdfChunks::PdfChunks(Write write) : write_(std::move(write)) { chunk_.reserve(kChunkBytes); }

void PdfChunks::Put(std::string_view bytes) {
  if (chunk_.size() + bytes.size() > kChunkBytes) Flush();
  if (bytes.size() >= kChunkBytes) {
    write_(bytes.data(), static_cast<qint64>(bytes.size()));
  } else {
    chunk_.insert(chunk_.end(), bytes.begin(), bytes.end());
  }
}

void PdfChunks::Flush() {
  if (chunk_.empty()) return;
  write_(chunk_.data(), static_cast<qint64>(chunk_.size()));
  chunk_.clear();
}

}  // namespace kestrune
