#pragma once

// A libjpeg compression object with the page settings, and the guard that
// turns libjpeg's failures into exceptions: shared by the encoder's two ways
// (the page's lines, the square memo) and the benchmarks' floor; nothing else
// includes this.

#include <csetjmp>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "jpeg_buffer.h"
#include "jpeg_quality.h"

namespace kestrune::jpeg {

// libjpeg is C: an exception must not unwind through its frames. Its fatal
// errors, and our own memory running out inside its callbacks, jump back to
// Guarded instead, which throws once libjpeg's frames are gone.
struct ErrorManager {
  ErrorManager();

  jpeg_error_mgr base;
  std::jmp_buf escape;
  bool outOfMemory = false;
};

void RunGuarded(ErrorManager& errors, void (*steps)(void*), void* context);

// Runs `steps()`, which works libjpeg objects whose err is `errors`. Throws
// JpegError ("JPEG エラー #n") with libjpeg's message code when libjpeg fails,
// its own memory running out included, and OutOfMemoryError when memory of
// ours runs out inside it. While
// libjpeg runs, nothing with a destructor may live in the frames of `steps`
// or of the callbacks it calls, since the jump back skips them.
template <typename Steps>
void Guarded(ErrorManager& errors, Steps& steps) {
  RunGuarded(
      errors, [](void* context) { (*static_cast<Steps*>(context))(); }, &steps);
}

// For callbacks from libjpeg: our memory ran out; jumps back to Guarded.
[[noreturn]] void EscapeOutOfMemory(j_common_ptr info);

// The page settings, what every page is made with: baseline JFIF, YCbCr with
// libjpeg's default sampling and Huffman tables, float DCT, the quality given.
enum class Input { kPackedRgb, kPagePixels };
void ApplyPageSettings(jpeg_compress_struct& info, int width, int height, Input input, int quality = kJpegQuality);

// A compression object writing into a JpegBuffer, destroyed however its use
// ends. Create it inside Guarded.
class Compressor {
 public:
  explicit Compressor(JpegBuffer& out, int quality = kJpegQuality);
  ~Compressor();
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  ErrorManager& Errors() { return errors_; }
  jpeg_compress_struct& Info() { return info_; }
  // jpeg_create_compress with the destination and the page settings.
  void Create(int width, int height, Input input);

 private:
  struct Destination {
    jpeg_destination_mgr base;
    JpegBuffer* buffer;
  };
  static void InitDestination(j_compress_ptr info);
  static boolean EmptyOutputBuffer(j_compress_ptr info);
  static void TermDestination(j_compress_ptr info);

  int quality_;
  ErrorManager errors_;
  jpeg_compress_struct info_{};
  Destination destination_{};
};

// The default sampling takes the chroma of 2 × 2 luma blocks once: libjpeg's
// unit is a square of this side, and it takes a row of squares' lines at a time.
inline constexpr int kSquareSide = 2 * DCTSIZE;

// Encodes width × height lines, handing libjpeg kSquareSide of them at a time:
// `rowsOfBand(first, count, rows)` fills `rows` with lines first ..
// first + count - 1 (it runs inside Guarded).
template <typename RowsOfBand>
void EncodeLines(Compressor& compressor, int width, int height, Input input, RowsOfBand rowsOfBand) {
  auto steps = [&] {
    compressor.Create(width, height, input);
    jpeg_compress_struct& info = compressor.Info();
    jpeg_start_compress(&info, TRUE);
    JSAMPROW rows[kSquareSide];
    while (info.next_scanline < info.image_height) {
      const int first = static_cast<int>(info.next_scanline);
      const int count = height - first < kSquareSide ? height - first : kSquareSide;
      rowsOfBand(first, count, rows);
      jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(count));
    }
    jpeg_finish_compress(&info);
  };
  Guarded(compressor.Errors(), steps);
}

}  // namespace kestrune::jpeg
