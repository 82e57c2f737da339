#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_chunks.h"

namespace kestrune {

// One PDF made of parts, each a whole document as Qt's engine and PdfOutput
// write it, so that parts can be drawn on several threads at once: their
// objects renumbered into one numbering and their pages into one page tree.
// Each part's leading pages (its puzzle sheets) follow those of the parts
// before it, and all the parts' other pages (their answer sheets) come
// after every leading page, in the parts' order. The document's title and
// its other information are the first part's.
class JoinedPdf {
 public:
  // Its bytes go to `write` as the parts are added.
  explicit JoinedPdf(PdfChunks::Write write);

  // Adds the next part, of which the first `leading` pages lead. Throws
  // std::logic_error when `part` is not laid out as Qt writes a document,
  // and what `write` throws.
  void Add(std::string_view part, std::size_t leading);

  // Writes the page tree and the cross-reference table. Throws what `write`
  // throws, and std::logic_error when no part was added.
  void Finish();

 private:
  void Put(std::string_view bytes);
  void PutObject(std::uint32_t number, std::string_view head, std::string_view tail);

  PdfChunks chunks_;
  std::int64_t written_ = 0;
  std::vector<std::int64_t> places_;  // where each object was written, by number
  std::vector<std::uint32_t> leading_;
  std::vector<std::uint32_t> trailing_;
};

}  // namespace kestrune
