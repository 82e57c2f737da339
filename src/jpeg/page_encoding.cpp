#include "page_encoding.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "compressor.h"
#include "errors/error.h"
#include "page_squares.h"
#include "square_memo.h"

namespace kestrune::jpeg {

namespace {

void EncodeLinesOf(const PageSource& page, JpegBuffer& out, int quality) {
  const int width = page.Width();
  std::vector<QRgb> scratch(static_cast<std::size_t>(std::max(width, 0)) * kSquareSide);
  Compressor compressor(out, quality);
  EncodeLines(compressor, width, page.Height(), Input::kPagePixels, [&](int first, int count, JSAMPROW* rows) {
    for (int row = 0; row < count; ++row) {
      QRgb* lineScratch = scratch.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
      // libjpeg's row type is non-const although it only reads the rows.
      rows[row] = reinterpret_cast<JSAMPROW>(const_cast<QRgb*>(page.Line(first + row, lineScratch)));
    }
  });
}

bool HasPixels(const PageSource& page) { return page.Width() > 0 && page.Height() > 0; }

// False where the page has more distinct squares than `mostSquares`, or
// where memory for the square way is refused: then the lines way, which
// needs less, is taken, and what the memo kept is let go.
bool EncodedBySquares(const PageSource& page, std::size_t mostSquares, std::unique_ptr<SquareMemo>& memo,
                      JpegBuffer& out, int quality) {
  try {
    const std::optional<PageSquares> squares = HasPixels(page) ? FindPageSquares(page, mostSquares) : std::nullopt;
    if (!squares) return false;
    // What is kept is for the quality it was made with.
    if (!memo || memo->Quality() != quality) memo = std::make_unique<SquareMemo>(quality);
    EncodeBySquares(*squares, *memo, out);
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const OutOfMemoryError&) {
  } catch (const JpegError& error) {
    if (!error.OutOfMemory()) throw;
  }
  memo.reset();
  return false;
}

}  // namespace

Way EncodePage(const PageSource& page, std::size_t mostSquares, std::unique_ptr<SquareMemo>& memo, JpegBuffer& out,
               int quality) {
  try {
    if (EncodedBySquares(page, mostSquares, memo, out, quality)) return Way::kSquareMemo;
    EncodeLinesOf(page, out, quality);
    return Way::kLines;
  } catch (const std::bad_alloc&) {
    out.SetSize(0);
    throw OutOfMemoryError();
  } catch (...) {
    out.SetSize(0);
    throw;
  }
}

}  // namespace kestrune::jpeg
