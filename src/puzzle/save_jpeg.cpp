#include "save_jpeg.h"

#include <QSaveFile>
#include <csignal>

#include "error.h"
#include "jpeg_encoder.h"
#include "messages.h"

namespace kestrune {

void SaveJpeg(const QImage& page, const QString& path) {
  QSaveFile file(path);
  // The file is opened before encoding, so a bad directory is reported before
  // any work is spent on the picture.
  if (!file.open(QIODevice::WriteOnly)) throw Error(messages::CannotCreateFile(path));
  const std::vector<std::uint8_t> bytes = EncodeJpeg(page);
  const auto size = static_cast<qint64>(bytes.size());
  if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
    throw Error(messages::CannotWriteFile(path));
  }
  if (!file.commit()) {
    // A rename refused (the name is taken by a directory, say) means the file
    // could not be created; anything else failed while writing.
    throw Error(file.error() == QFileDevice::RenameError ? messages::CannotCreateFile(path)
                                                         : messages::CannotWriteFile(path));
  }
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kestrune
