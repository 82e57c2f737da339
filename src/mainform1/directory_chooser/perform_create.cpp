#include "perform_create.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>

#include "chooser_texts.h"
#include "errors/error.h"
#include "files/output_path.h"

namespace kestrune {

namespace {

// The text up to and including the last "/"; empty for a bare name.
QString ParentText(const QString& path) { return path.left(path.lastIndexOf(kPathSeparator) + 1); }

}  // namespace

// The rule, applied to the parent first:
// - an empty path is an error;
// - one trailing "/" is dropped ("/" itself stays the root);
// - the root and an existing directory leave nothing to do;
// - otherwise the parent (text up to and including the last "/") is made to
//   exist, then the directory is created; a refusal is an error and stops the
//   chain, so nothing below it is created.
// So "/a/b/" makes "/a" then "/a/b"; "a/b" with "a" present makes "a/b"; a bare
// "a", or "a/b" with "a" missing, reaches the empty parent text of "a" and fails
// before anything is made. A text still ending in "/" after the drop ("a//")
// is its own parent with nothing shorter to make first, so it fails too.
void PerformCreate(const QString& path) {
  if (path.isEmpty()) throw Error(chooser_texts::kCannotCreateDirectory);
  const QString root(kPathSeparator);
  const QString directory = path.endsWith(kPathSeparator) && path != root ? path.chopped(1) : path;
  if (directory == root || QFileInfo(directory).isDir()) return;
  const QString parent = ParentText(directory);
  if (parent == directory) throw Error(chooser_texts::kCannotCreateDirectory);
  PerformCreate(parent);
  if (mkdir(QFile::encodeName(directory).constData(), 0777) != 0) {
    throw Error(chooser_texts::kCannotCreateDirectory);
  }
}

}  // namespace kestrune
