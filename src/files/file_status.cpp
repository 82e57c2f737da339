/*
 * Asks the system about paths through stat, lstat and access, with SystemPath encoding each name
 * first. Failures come back as an empty optional or an errno value.
 */
#include "file_status.h"

#include <unistd.h>
#include <QFile>
#include <cerrno>

namespace kestrune {

QByteArray SystemPath(const QString& path) { return QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path); }

std::optional<struct stat> StatusOf(const QString& path) {
  struct stat status {};
  if (stat(SystemPath(path).constData(), &status) != 0) return std::nullopt;
  return status;
}

std::optional<struct stat> NameStatusOf(const QString& path) {
  struct stat status {};
  if (lstat(SystemPath(path).constData(), &status) != 0) return std::nullopt;
  return status;
}

int WriteRefusal(const QString& directory) {
  // Making a name in a directory needs permission both to write and to search it.
  return access(SystemPath(directory).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

int DirectoryRefusal(const QString& directory) {
  struct stat status {};
  if (stat(SystemPath(directory).constData(), &status) != 0) return errno;
  // Tested before access, which a writable, executable file would pass.
  if (!S_ISDIR(status.st_mode)) return ENOTDIR;
  return WriteRefusal(directory);
}

}  // namespace kestrune
