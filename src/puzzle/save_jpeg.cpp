#include "save_jpeg.h"

#include <csignal>
#include <new>

#include "error.h"
#include "jpeg_encoder.h"

namespace kestrune {

void SaveJpeg(const QImage& page, const QString& path) { SaveJpeg(page, path, ExistingFile::Replace); }

void SaveJpeg(const QImage& page, const QString& path, ExistingFile existing) {
  // The file is opened before encoding, so a bad directory is reported before
  // any work is spent on the picture.
  SafeFile file(path, existing);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeJpeg(page);
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryError();
  }
  file.WriteAndCommit(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrune
