#pragma once

#include <zlib.h>

#include <cstdint>
#include <vector>

#include "page_rows.h"

namespace kestrune {

// A page's rows through zlib's own deflate at the settings libpng writes a
// 1-bit page with (its default level and strategy, a 32 KiB window). Its
// lazy matches across any offset beat copies of whole rows where a page is
// small, and there it costs little. Kept from page to page for zlib's tables.
class ZlibRows {
 public:
  ZlibRows() = default;
  ZlibRows(const ZlibRows&) = delete;
  ZlibRows& operator=(const ZlibRows&) = delete;
  ~ZlibRows();

  // The zlib stream of every line of `rows`, in place of `out`. Throws std::bad_alloc.
  void Compress(const PageRows& rows, std::vector<std::uint8_t>& out);

 private:
  z_stream stream_{};
  bool open_ = false;
};

}  // namespace kestrune
