#include "jpeg_encoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "error.h"
#include "page_raster.h"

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

// Hands libjpeg the picture as packed R, G, B rows, one band at a time, so a
// page is converted in small pieces that stay in cache instead of as a whole
// second raster.
struct RowBands {
  // Returns row `first` of a band of at least `count` rows, `*stride` bytes
  // apart; nullptr when no memory is left for the band.
  const std::uint8_t* (*band)(void* context, int first, int count, std::size_t* stride);
  void* context;
};

// libjpeg's output goes into a vector that grows as it fills. (jpeg_mem_dest
// will not do: after an error its caller's pointer may be a buffer it has
// already freed, and freeing that crashed a batch that ran out of memory.)
struct VectorDestination {
  jpeg_destination_mgr base;
  std::vector<std::uint8_t>* bytes;
};

constexpr std::size_t kFirstOutputBytes = std::size_t{64} * 1024;

// False when memory ran out: the exception must not cross libjpeg's C frames.
bool Resize(std::vector<std::uint8_t>& bytes, std::size_t size) noexcept {
  try {
    bytes.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Gives libjpeg the part of the vector from `used` on, or fails as libjpeg
// does when it has no memory. Nothing with a destructor lives in this frame.
void OfferOutput(j_compress_ptr info, std::size_t used, std::size_t size) {
  auto& destination = *reinterpret_cast<VectorDestination*>(info->dest);
  if (!Resize(*destination.bytes, size)) {
    info->err->msg_code = JERR_OUT_OF_MEMORY;
    info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
  }
  destination.base.next_output_byte = destination.bytes->data() + used;
  destination.base.free_in_buffer = size - used;
}

void StartOutput(j_compress_ptr info) { OfferOutput(info, 0, kFirstOutputBytes); }

// Called when the whole vector is full: twice the room.
boolean GrowOutput(j_compress_ptr info) {
  const std::size_t used = reinterpret_cast<VectorDestination*>(info->dest)->bytes->size();
  OfferOutput(info, used, 2 * used);
  return TRUE;
}

void FinishOutput(j_compress_ptr info) {
  auto& destination = *reinterpret_cast<VectorDestination*>(info->dest);
  destination.bytes->resize(destination.bytes->size() - destination.base.free_in_buffer);
}

// One band is the height of a colour-subsampled block row.
constexpr int kBandRows = 16;
// Compress's own code for a band that could not be made.
constexpr int kNoMemoryForBand = -1;

// Only plain C data lives in this frame, so the longjmp skips no destructor.
// Returns 0 on success, else libjpeg's message code.
int Compress(RowBands rows, int width, int height, std::vector<std::uint8_t>* output) {
  jpeg_compress_struct info;
  ErrorManager errors;
  VectorDestination destination{{nullptr, 0, StartOutput, GrowOutput, FinishOutput}, output};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitOnError;
  errors.base.emit_message = DiscardMessage;
  errors.base.output_message = DiscardOutput;
  if (setjmp(errors.escape)) {
    const int code = errors.base.msg_code;
    jpeg_destroy_compress(&info);
    return code == 0 ? kNoMemoryForBand : code;
  }
  jpeg_create_compress(&info);
  info.dest = &destination.base;
  ApplyPageSettings(info, width, height);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const int first = static_cast<int>(info.next_scanline);
    const int count = std::min(kBandRows, height - first);
    std::size_t stride = 0;
    const std::uint8_t* band = rows.band(rows.context, first, count, &stride);
    if (band == nullptr) {
      jpeg_destroy_compress(&info);
      return kNoMemoryForBand;
    }
    JSAMPROW bandRows[kBandRows];
    for (int row = 0; row < count; ++row) {
      // libjpeg's row type is non-const although it only reads the rows.
      bandRows[row] = const_cast<JSAMPROW>(band + static_cast<std::size_t>(row) * stride);
    }
    jpeg_write_scanlines(&info, bandRows, static_cast<JDIMENSION>(count));
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return 0;
}

std::vector<std::uint8_t> Encode(RowBands rows, int width, int height) {
  std::vector<std::uint8_t> output;
  const int code = Compress(rows, width, height, &output);
  if (code == kNoMemoryForBand || code == JERR_OUT_OF_MEMORY) throw std::bad_alloc();
  if (code != 0) throw JpegError(code);
  return output;
}

struct PackedRows {
  const std::uint8_t* pixels;
  std::size_t bytesPerLine;
};

const std::uint8_t* PackedBand(void* context, int first, int, std::size_t* stride) {
  const auto& rows = *static_cast<const PackedRows*>(context);
  *stride = rows.bytesPerLine;
  return rows.pixels + static_cast<std::size_t>(first) * rows.bytesPerLine;
}

struct PageRows {
  const QImage* page;
  std::vector<std::uint8_t> band;  // kBandRows rows of packed R, G, B
};

// Packs the page's 0xffRRGGBB pixels into the band as R, G, B bytes.
const std::uint8_t* ConvertedBand(void* context, int first, int count, std::size_t* stride) {
  auto& rows = *static_cast<PageRows*>(context);
  const QImage& page = *rows.page;
  const auto width = static_cast<std::size_t>(page.width());
  *stride = width * 3;
  std::uint8_t* out = rows.band.data();
  for (int row = first; row < first + count; ++row) {
    const auto* in = reinterpret_cast<const QRgb*>(page.constScanLine(row));
    for (std::size_t x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<std::uint8_t>(qRed(in[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(in[x]));
      out[2] = static_cast<std::uint8_t>(qBlue(in[x]));
    }
  }
  return rows.band.data();
}

}  // namespace

std::vector<std::uint8_t> EncodeRgb888(const std::uint8_t* pixels, int width, int height,
                                       std::size_t bytesPerLine) {
  PackedRows rows{pixels, bytesPerLine};
  return Encode({PackedBand, &rows}, width, height);
}

std::vector<std::uint8_t> EncodeJpeg(const QImage& page) {
  // The band packing reads 32-bit pixels; other formats are brought to that first.
  const QImage pixels = page.format() == kPageFormat ? page : page.convertToFormat(kPageFormat);
  PageRows rows{&pixels, std::vector<std::uint8_t>(static_cast<std::size_t>(pixels.width()) * 3 * kBandRows)};
  return Encode({ConvertedBand, &rows}, pixels.width(), pixels.height());
}

}  // namespace kestrune
