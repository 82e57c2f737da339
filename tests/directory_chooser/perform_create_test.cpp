#include "mainform1/directory_chooser/perform_create.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include "current_directory_guard.h"
#include "errors/error.h"
#include "mainform1/directory_chooser/chooser_texts.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

QStringList TreeEntries(const QString& root) {
  QStringList entries;
  // Hidden entries are listed too, and paths are relative to `root`, so the rows can name them
  // without the temporary path.
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) entries << QDir(root).relativeFilePath(it.next());
  entries.sort();
  return entries;
}

// Each row runs in a fresh tree holding the directory "existing" and the
// regular file "file", with that tree as the current directory; "@" stands for
// the tree's absolute path.
TEST(PerformCreateTest, MakesTheDirectoryWithItsParentsOrFailsMakingNothing) {
  const struct {
    const char* what;
    const char* path;
    bool fails;
    QStringList made;
  } cases[] = {
      {"nested new path with parents", "@/new/inner/leaf", false, {"new", "new/inner", "new/inner/leaf"}},
      {"existing directory", "@/existing", false, {}},
      {"one trailing slash dropped", "@/trail/", false, {"trail"}},
      {"root", "/", false, {}},
      {"relative path under an existing directory", "existing/child", false, {"existing/child"}},
      {"empty name", "", true, {}},
      {"bare relative name", "bare", true, {}},
      {"bare name of two characters", "ab", true, {}},
      {"relative path whose first part is missing", "missing/child", true, {}},
      {"parent is a regular file", "@/file/sub/leaf", true, {}},
      {"doubled trailing slash of a missing directory", "@/twice//", true, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    QTemporaryDir tree;
    ASSERT_TRUE(QDir(tree.path()).mkdir("existing"));
    QFile file(tree.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Declared after `tree`, so that the old current directory is restored before the tree is
    // removed.
    const CurrentDirectoryGuard guard;
    ASSERT_TRUE(QDir::setCurrent(tree.path()));
    const QStringList before = TreeEntries(tree.path());

    bool failed = false;
    try {
      // Only paths with "@" become absolute: "@/trail/" turns into the tree's path plus "/trail/",
      // while "bare" stays relative to the tree.
      PerformCreate(QString::fromUtf8(row.path).replace(u'@', tree.path()));
    } catch (const Error& error) {
      failed = true;
      EXPECT_STREQ(error.what(), chooser_texts::kCannotCreateDirectory);
    }
    EXPECT_EQ(failed, row.fails);
    // `made` is empty in the failing rows, so there the tree must be unchanged.
    QStringList expected = before + row.made;
    expected.sort();
    EXPECT_EQ(TreeEntries(tree.path()), expected);
  }
}

}  // namespace
}  // namespace kestrune
