/*
 * Takes libpng through its write sequence of header, rows from the top and end, with the output
 * going to a vector instead of a file. The vector travels as libpng's I/O pointer, which Append
 * casts back.
 */
#include "png_floor.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace kestrune {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

}  // namespace

void EncodePngRows(const std::uint8_t* rows, int width, int height, std::size_t bytesPerRow, int bitDepth, bool colour,
                   std::vector<std::uint8_t>& out) {
  // Keeps the capacity, so encoding again into the same vector need not grow it.
  out.clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this stands before the calls that write.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed");
  }
  png_set_write_fn(png, &out, Append, Flush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
               colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rows + static_cast<std::size_t>(y) * bytesPerRow);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
}

}  // namespace kestrune
