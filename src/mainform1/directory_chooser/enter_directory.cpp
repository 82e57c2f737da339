#include "enter_directory.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

#include "puzzle/error.h"
#include "puzzle/messages.h"

namespace kestrune {

void EnterDirectory(const QString& path) {
  // chdir itself, not QDir::setCurrent: the message depends on errno.
  if (chdir(QFile::encodeName(path).constData()) == 0) return;
  const int error = errno;
  switch (error) {
    case EACCES:
    case EPERM:
      throw Error(messages::kAccessDenied);
    case ENOENT:
      throw Error(messages::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      throw Error(messages::kInvalidFileName);
    default:
      throw Error(messages::IoError(error));
  }
}

}  // namespace kestrune
