#include "compressor.h"

#include <QSysInfo>

#include <jerror.h>

#include "errors/error.h"

namespace kestrune::jpeg {

namespace {

void ExitOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1); }

void DiscardMessage(j_common_ptr, int) {}
void DiscardOutput(j_common_ptr) {}

// Room for the first bytes of a buffer that has none yet; it then doubles.
constexpr std::size_t kFirstCapacity = std::size_t{64} * 1024;

// The page format's 32-bit 0xffRRGGBB pixels as they lie in memory.
constexpr J_COLOR_SPACE kPagePixelOrder = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

}  // namespace

ErrorManager::ErrorManager() : base{}, escape{} {
  jpeg_std_error(&base);
  base.error_exit = ExitOnError;
  base.emit_message = DiscardMessage;
  base.output_message = DiscardOutput;
}

void RunGuarded(ErrorManager& errors, void (*steps)(void*), void* context) {
  if (setjmp(errors.escape) != 0) {
    if (errors.outOfMemory) throw OutOfMemoryError();
    const int code = errors.base.msg_code;
    throw JpegError(code, code == JERR_OUT_OF_MEMORY);
  }
  steps(context);
}

void EscapeOutOfMemory(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  errors->outOfMemory = true;
  std::longjmp(errors->escape, 1);
}

void ApplyPageSettings(jpeg_compress_struct& info, int width, int height, Input input, int quality) {
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  // The page's own pixels go in as they are, with no packing into R, G, B:
  // libjpeg converts them to YCbCr exactly as it does packed RGB.
  info.input_components = input == Input::kPackedRgb ? 3 : 4;
  info.in_color_space = input == Input::kPackedRgb ? JCS_RGB : kPagePixelOrder;
  jpeg_set_defaults(&info);
  info.dct_method = JDCT_FLOAT;
  jpeg_set_quality(&info, quality, TRUE);
}

Compressor::Compressor(JpegBuffer& out, int quality) : quality_(quality) {
  info_.err = &errors_.base;
  destination_.base.init_destination = InitDestination;
  destination_.base.empty_output_buffer = EmptyOutputBuffer;
  destination_.base.term_destination = TermDestination;
  destination_.buffer = &out;
}

// Safe also when Create never ran or stopped part-way.
Compressor::~Compressor() { jpeg_destroy_compress(&info_); }

void Compressor::Create(int width, int height, Input input) {
  jpeg_create_compress(&info_);
  info_.dest = &destination_.base;
  ApplyPageSettings(info_, width, height, input, quality_);
}

void Compressor::InitDestination(j_compress_ptr info) {
  auto& destination = *reinterpret_cast<Destination*>(info->dest);
  JpegBuffer& buffer = *destination.buffer;
  if (!buffer.Grow(kFirstCapacity)) EscapeOutOfMemory(reinterpret_cast<j_common_ptr>(info));
  buffer.SetSize(0);
  destination.base.next_output_byte = buffer.Storage();
  destination.base.free_in_buffer = buffer.Capacity();
}

boolean Compressor::EmptyOutputBuffer(j_compress_ptr info) {
  auto& destination = *reinterpret_cast<Destination*>(info->dest);
  JpegBuffer& buffer = *destination.buffer;
  // libjpeg calls this when the whole storage is full.
  const std::size_t used = buffer.Capacity();
  if (!buffer.Grow(used * 2)) EscapeOutOfMemory(reinterpret_cast<j_common_ptr>(info));
  destination.base.next_output_byte = buffer.Storage() + used;
  destination.base.free_in_buffer = buffer.Capacity() - used;
  return TRUE;
}

void Compressor::TermDestination(j_compress_ptr info) {
  auto& destination = *reinterpret_cast<Destination*>(info->dest);
  destination.buffer->SetSize(destination.buffer->Capacity() - destination.base.free_in_buffer);
}

}  // namespace kestrune::jpeg
