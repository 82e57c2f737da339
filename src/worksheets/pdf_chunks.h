#pragma once

#include <QtGlobal>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrune {

// The many small pieces of a PDF gathered into chunks, so that they cost few
// calls of `write`: a piece joins the chunk, within the room reserved at the
// start (no allocation), and one of a chunk's size or more goes on alone.
class PdfChunks {
 public:
  // Where the bytes go, a chunk at a time; it may throw.
  using Write = std::function<void(const char* data, qint64 size)>;

  // Throws std::bad_alloc when its chunk cannot be had.
  explicit PdfChunks(Write write);

  // Both throw what `write` throws.
  void Put(std::string_view bytes);
  // Hands on the bytes gathered.
  void Flush();
  // Drops the bytes gathered.
  void Clear() noexcept { chunk_.clear(); }

 private:
  Write write_;
  std::vector<char> chunk_;
};

}  // namespace kestrune
