#include "jpeg_encoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "error.h"
#include "messages.h"

namespace kestrune {

namespace {

// libjpeg is C: an exception must not unwind through it. Its fatal errors jump
// back here instead, and the C++ side throws once libjpeg's frames are gone.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

void ExitOnError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}

void DiscardMessage(j_common_ptr, int) {}
void DiscardOutput(j_common_ptr) {}

void ApplyPageSettings(jpeg_compress_struct& info, int width, int height) {
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  info.dct_method = JDCT_FLOAT;
  jpeg_set_quality(&info, kJpegQuality, TRUE);
}

// Only plain C data lives in this frame, so the longjmp skips no destructor.
// Returns 0 on success, else libjpeg's message code.
int Compress(const std::uint8_t* pixels, int width, int height, std::size_t bytesPerLine,
             unsigned char** output, unsigned long* outputSize) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitOnError;
  errors.base.emit_message = DiscardMessage;
  errors.base.output_message = DiscardOutput;
  if (setjmp(errors.escape)) {
    const int code = errors.base.msg_code;
    jpeg_destroy_compress(&info);
    return code == 0 ? -1 : code;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, output, outputSize);
  ApplyPageSettings(info, width, height);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg's row type is non-const although it only reads the rows.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + info.next_scanline * bytesPerLine);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return 0;
}

}  // namespace

std::vector<std::uint8_t> EncodeRgb888(const std::uint8_t* pixels, int width, int height,
                                       std::size_t bytesPerLine) {
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
  const int code = Compress(pixels, width, height, bytesPerLine, &output, &outputSize);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(output, &std::free);
  if (code != 0) throw Error(messages::JpegError(code));
  return {output, output + outputSize};
}

std::vector<std::uint8_t> EncodeJpeg(const QImage& page) {
  const QImage rgb = page.convertToFormat(QImage::Format_RGB888);
  return EncodeRgb888(rgb.constBits(), rgb.width(), rgb.height(),
                      static_cast<std::size_t>(rgb.bytesPerLine()));
}

}  // namespace kestrune
