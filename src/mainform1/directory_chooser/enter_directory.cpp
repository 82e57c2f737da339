/*
 * Changes the process's working directory and turns the errno of a refused chdir into an Error
 * with a text for the user.
 */
#include "enter_directory.h"

#include <unistd.h>
#include <QFile>
#include <cerrno>

#include "chooser_texts.h"
#include "errors/error.h"

namespace kestrune {

void EnterDirectory(const QString& path) {
  // chdir itself, not QDir::setCurrent: the message depends on errno.
  if (chdir(QFile::encodeName(path).constData()) == 0) return;
  // Copied at once, since later library calls may overwrite errno.
  const int error = errno;
  switch (error) {
    case EACCES:
    case EPERM:
      throw Error(chooser_texts::kAccessDenied);
    case ENOENT:
      throw Error(chooser_texts::kFileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      throw Error(chooser_texts::kInvalidFileName);
    default:
      throw Error(chooser_texts::IoError(error));
  }
}

}  // namespace kestrune
