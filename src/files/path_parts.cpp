/*
 * Splits a path purely as text, without asking the file system: trailing slashes are dropped
 * first, then the last slash left divides directory from name.
 */
#include "path_parts.h"

namespace kestrune {

namespace {

QString WithoutTrailingSlashes(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

}  // namespace

QString DirectoryOf(const QString& path) {
  const QString trimmed = WithoutTrailingSlashes(path);
  const qsizetype slash = trimmed.lastIndexOf(u'/');
  if (slash < 0) return QStringLiteral(".");
  // Repeated slashes go as well: "a//b" is cut to "a/", then "a".
  const QString directory = WithoutTrailingSlashes(trimmed.left(slash));
  return directory.isEmpty() ? QStringLiteral("/") : directory;
}

QString FileNameOf(const QString& path) {
  const QString trimmed = WithoutTrailingSlashes(path);
  return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

}  // namespace kestrune
