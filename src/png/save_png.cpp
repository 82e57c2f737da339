/*
 * Encoding comes first, so a page that fails to encode writes nothing here.
 */
#include "save_png.h"

namespace kestrune {

void SavePng(const PageSource& page, SafeFile& file, PngEncoder& encoder) {
  encoder.Encode(page);
  file.WriteAndCommit(reinterpret_cast<const char*>(encoder.Data()), static_cast<qint64>(encoder.Size()));
}

}  // namespace kestrune
