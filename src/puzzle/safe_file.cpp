#include "safe_file.h"

#include "error.h"
#include "messages.h"

namespace kestrune {

SafeFile::SafeFile(const QString& path) : path_(path), file_(path) {
  if (!file_.open(QIODevice::WriteOnly)) throw Error(messages::CannotCreateFile(path_));
}

void SafeFile::WriteAndCommit(const char* data, qint64 size) {
  if (file_.write(data, size) != size) throw Error(messages::CannotWriteFile(path_));
  if (!file_.commit()) {
    // A rename refused means the file could not be created; anything else
    // failed while writing.
    throw Error(file_.error() == QFileDevice::RenameError ? messages::CannotCreateFile(path_)
                                                          : messages::CannotWriteFile(path_));
  }
}

}  // namespace kestrune
