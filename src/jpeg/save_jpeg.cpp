#include "save_jpeg.h"

#include "puzzle/raster_page.h"

namespace kestrune {

void SaveJpeg(const QImage& page, const QString& path, ExistingFile existing) {
  // Kept from one save to the next (the window's Generate after Generate), so
  // that it encodes only the squares it has not met: what it keeps is bounded.
  thread_local JpegEncoder encoder;
  SaveJpeg(RasterPage(page), path, encoder, existing);
}

void SaveJpeg(const PageSource& page, const QString& path, JpegEncoder& encoder, ExistingFile existing) {
  // The file is opened before encoding, so a bad directory is reported before
  // any work is spent on the picture.
  SafeFile file(path, existing);
  SaveJpeg(page, file, encoder);
}

void SaveJpeg(const PageSource& page, SafeFile& file, JpegEncoder& encoder) {
  encoder.Encode(page);
  file.WriteAndCommit(reinterpret_cast<const char*>(encoder.Data()), static_cast<qint64>(encoder.Size()));
}

}  // namespace kestrune
