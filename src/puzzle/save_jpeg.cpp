#include "save_jpeg.h"

#include <csignal>

#include "jpeg_encoder.h"
#include "safe_file.h"

namespace kestrune {

void SaveJpeg(const QImage& page, const QString& path) {
  JpegBuffer buffer;
  SaveJpeg(RasterPage(page), path, buffer);
}

void SaveJpeg(const PageSource& page, const QString& path, JpegBuffer& buffer) {
  // The file is opened before encoding, so a bad directory is reported before
  // any work is spent on the picture.
  SafeFile file(path);
  EncodeJpeg(page, buffer);
  file.WriteAndCommit(reinterpret_cast<const char*>(buffer.Data()), static_cast<qint64>(buffer.Size()));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrune
