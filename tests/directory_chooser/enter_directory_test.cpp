#include "mainform1/directory_chooser/enter_directory.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "current_directory_guard.h"
#include "errors/error.h"
#include "mainform1/directory_chooser/chooser_texts.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// Only refusals that root meets too: a denied directory cannot be made here.
TEST(EnterDirectoryTest, ARefusalNamesTheSystemErrorAndKeepsTheCurrentDirectory) {
  QTemporaryDir tree;
  QFile file(tree.filePath("file"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  // The link points to its own name, so resolving it fails with ELOOP.
  ASSERT_TRUE(QFile::link("loop", tree.filePath("loop")));
  const struct {
    const char* what;
    QString name;
    std::string message;
  } cases[] = {
      {"missing", "missing", chooser_texts::kFileNotFound},
      {"regular file", "file", chooser_texts::kInvalidFileName},
      {"below a regular file", "file/below", chooser_texts::kInvalidFileName},
      {"name too long", QString(300, u'x'), chooser_texts::kInvalidFileName},
      {"symbolic link loop", "loop", chooser_texts::IoError(ELOOP)},
  };
  const CurrentDirectoryGuard guard;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const QString before = QDir::currentPath();
    try {
      EnterDirectory(tree.filePath(row.name));
      ADD_FAILURE() << "entered";
    } catch (const Error& error) {
      EXPECT_EQ(error.what(), row.message);
    }
    EXPECT_EQ(QDir::currentPath(), before);
  }
  EnterDirectory(tree.path());
  // Canonical, as the system reports the current directory with links resolved and the temporary
  // path may contain one.
  EXPECT_EQ(QDir::currentPath(), QDir(tree.path()).canonicalPath());
}

}  // namespace
}  // namespace kestrune
