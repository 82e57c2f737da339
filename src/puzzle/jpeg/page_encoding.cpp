/*
 * Encodes one page by one of two routes and reports which it took. A page that cuts into whole
 * squares, few enough of them distinct, goes through the square memo; any other page is handed to
 * libjpeg line by line.
 */
#include "page_encoding.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "compressor.h"
#include "page_squares.h"
#include "puzzle/errors/error.h"
#include "square_memo.h"

namespace kestrune::jpeg {

namespace {

void EncodeLinesOf(const PageSource& page, JpegBuffer& out) {
  const int width = page.Width();
  // Holds kSquareSide lines, the most EncodeLines may ask for at once; a negative width counts as
  // zero rather than wrapping to a huge size.
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, 0)) * kSquareSide);
  Compressor compressor(out);
  EncodeLines(compressor, width, page.Height(), Input::kPagePixels, [&](int first, int count, JSAMPROW* rows) {
    for (int row = 0; row < count; ++row) {
      QRgb* lineScratch = scratch.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
      // libjpeg's row type is non-const although it only reads the rows.
      rows[row] = reinterpret_cast<JSAMPROW>(const_cast<QRgb*>(page.Line(first + row, lineScratch)));
    }
  });
}

// The square memo works on whole squares only, as every page size is made of.
bool CutsIntoSquares(const PageSource& page) {
  return page.Width() > 0 && page.Height() > 0 && page.Width() % kSquareSide == 0 &&
         page.Height() % kSquareSide == 0;
}

}  // namespace

Way EncodePage(const PageSource& page, std::size_t mostSquares, std::unique_ptr<SquareMemo>& memo,
               JpegBuffer& out) {
  try {
    const std::optional<PageSquares> squares =
        CutsIntoSquares(page) ? FindPageSquares(page, mostSquares) : std::nullopt;
    if (squares) {
      // Created on first need and left with the caller, so later pages reuse its squares.
      if (!memo) memo = std::make_unique<SquareMemo>();
      EncodeBySquares(*squares, *memo, out);
      return Way::kSquareMemo;
    }
    EncodeLinesOf(page, out);
    return Way::kLines;
  } catch (const std::bad_alloc&) {
    // Empties the buffer so that no partly written page is taken for a result.
    out.SetSize(0);
    throw OutOfMemoryError();
  } catch (...) {
    out.SetSize(0);
    throw;
  }
}

}  // namespace kestrune::jpeg
