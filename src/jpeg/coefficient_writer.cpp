/*
 * Writes a JPEG from ready coefficient blocks by standing in for libjpeg's virtual arrays, and
 * finds where the coded data of a JPEG begins. The handles given to libjpeg are really pointers to
 * component numbers, and Access turns each back into a call of the source's Rows.
 */
#include "coefficient_writer.h"

#include <stdexcept>

namespace kestrune::jpeg {

namespace {

// libjpeg keeps the handles jpeg_write_coefficients is given and hands them
// back to access_virt_barray: each names its component.
std::array<int, kComponents> componentNames{0, 1, 2};

JBLOCKARRAY Access(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION first, JDIMENSION count, boolean) {
  auto& source = *static_cast<CoefficientSource*>(info->client_data);
  return source.Rows(*reinterpret_cast<const int*>(handle), static_cast<int>(first), static_cast<int>(count));
}

}  // namespace

void WriteCoefficients(Compressor& compressor, int width, int height, CoefficientSource& source,
                       unsigned restartInterval) {
  std::array<jvirt_barray_ptr, kComponents> handles{};
  for (std::size_t component = 0; component < handles.size(); ++component) {
    handles[component] = reinterpret_cast<jvirt_barray_ptr>(&componentNames[component]);
  }
  auto steps = [&] {
    compressor.Create(width, height, Input::kPagePixels);
    jpeg_compress_struct& info = compressor.Info();
    info.restart_interval = restartInterval;
    info.client_data = &source;
    // Create makes the memory manager, so the replacement can only follow it; it must be in place
    // before jpeg_finish_compress, during which libjpeg pulls the blocks.
    info.mem->access_virt_barray = Access;
    jpeg_write_coefficients(&info, handles.data());
    jpeg_finish_compress(&info);
  };
  Guarded(compressor.Errors(), steps);
}

std::size_t ScanStart(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint8_t kMarker = 0xFF;
  constexpr std::uint8_t kStartOfImage = 0xD8;
  constexpr std::uint8_t kStartOfScan = 0xDA;
  if (size < 2 || data[0] != kMarker || data[1] != kStartOfImage) throw std::logic_error("not a JPEG");
  std::size_t at = 2;
  while (at + 4 <= size) {
    if (data[at] != kMarker) break;
    const std::uint8_t marker = data[at + 1];
    const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 16
    // ends at 20.
    at += 2 + length;
    if (marker == kStartOfScan) {
      if (at > size) break;
      return at;
    }
  }
  throw std::logic_error("a JPEG without a scan");
}

}  // namespace kestrune::jpeg
