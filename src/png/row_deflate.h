#pragma once

#include <cstdint>
#include <vector>

#include "deflate_block.h"
#include "page_rows.h"

namespace kestrune {

// The zlib stream of a page's rows one after another, as a PNG's image data
// holds them (and a PDF's image with PNG predictors). A line that repeats
// lines before it within reach, alone or with those after it, is one copy of
// them; a row new there is matched byte by byte against what came before.
// Kept from page to page for its tables.
class RowDeflate {
 public:
  // Appends the stream to `out`. Throws std::bad_alloc.
  void Compress(const PageRows& rows, std::vector<std::uint8_t>& out);

  struct Match {
    int length;
    std::int32_t distance;  // 0 for none
  };

 private:
  struct Run {
    int lines = 0;  // 0 for none
    std::size_t distance = 0;
  };
  struct Alone {
    std::size_t first = 0;  // in aloneTokens_
    std::size_t count = 0;
    std::size_t bits = 0;  // estimated
    bool made = false;
  };

  // The best copy of line `y` and those after it from earlier lines of the
  // same rows within reach.
  Run BestRun(const PageRows& rows, int y) const;
  // Row `row` matched against itself only, so that its tokens hold anywhere.
  const Alone& AloneOf(const PageRows& rows, std::int32_t row);
  // Line `y` matched byte by byte against the hashed bytes before it.
  void NewRow(const PageRows& rows, int y);
  // The longest match longer than `shorter` for row byte `x` at `position`,
  // from `candidate` and those before it with the same hash; or none.
  Match Longest(const PageRows& rows, const std::uint8_t* row, std::size_t x, std::int64_t position,
                std::int64_t candidate, int shorter) const;
  void Insert(const std::uint8_t* bytes, std::int64_t position);
  // Copies `length` bytes from line `y` on, which repeat those `distance` back.
  void Copy(const PageRows& rows, int y, std::size_t length, std::size_t distance);

  // Makes tokens_ for the whole page.
  void Tokenize(const PageRows& rows);
  std::size_t CopyBits(std::size_t bytes, std::size_t distance) const;

  TokenBits bits_;
  std::vector<DeflateToken> tokens_;
  std::vector<Alone> alone_;  // per row
  std::vector<DeflateToken> aloneTokens_;
  std::vector<std::int32_t> aloneHead_;
  std::vector<std::int32_t> alonePrevious_;
  std::vector<std::int32_t> sameBefore_;  // per line: the last line before it of the same row, or -1
  std::vector<std::int32_t> lastOf_;      // per row: its last line so far
  std::vector<bool> hashed_;              // per line: its positions are in the hash chains
  std::vector<std::int32_t> hashedLine_;  // per row: the last line of it hashed, or -1
  std::vector<std::int64_t> head_;        // per hash: the last position with it, or -1
  std::vector<std::int64_t> previous_;    // per position in the window: the one before with its hash
};

}  // namespace kestrune
