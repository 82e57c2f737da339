#include "save_jpeg.h"

#include <csignal>

#include "jpeg_encoder.h"
#include "safe_file.h"

namespace kestrune {

void SaveJpeg(const QImage& page, const QString& path) {
  // The file is opened before encoding, so a bad directory is reported before
  // any work is spent on the picture.
  SafeFile file(path);
  const std::vector<std::uint8_t> bytes = EncodeJpeg(page);
  file.WriteAndCommit(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrune
