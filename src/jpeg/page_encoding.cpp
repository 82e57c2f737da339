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

// False where the page has more distinct squares than `mostSquares` that
// the memo cannot foresee, or where memory for the square way is refused:
// then the lines way, which needs less, is taken, and what the memo kept is
// let go. Squares the memo holds cost next to nothing, and so do those of
// the last page that went by lines from the next page on (a batch's pages
// share nearly all theirs), so only the others count against `mostSquares`.
bool EncodedBySquares(const PageSource& page, std::size_t mostSquares, std::unique_ptr<SquareMemo>& memo,
                      JpegBuffer& out, int quality, Output output) {
  try {
    if (!HasPixels(page) || mostSquares == 0) return false;
    // What is kept is for the quality it was made with.
    if (!memo || memo->Quality() != quality) memo = std::make_unique<SquareMemo>(quality);
    const std::optional<PageSquares> squares =
        FindPageSquares(page, std::max(mostSquares, SquareMemo::kMostSquares / 2), memo->Book());
    if (!squares) return false;
    if (squares->Count() > mostSquares && memo->Unforeseen(*squares) > mostSquares) {
      memo->NoteLinesPage(*squares);
      return false;
    }
    EncodeBySquares(*squares, *memo, out);
    if (output == Output::kWhole && !out.Gather()) throw OutOfMemoryError();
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
               int quality, Output output) {
  try {
    if (EncodedBySquares(page, mostSquares, memo, out, quality, output)) return Way::kSquareMemo;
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
