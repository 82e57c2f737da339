#include "mainform1/directory_chooser/tdirectory_chooser.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <iterator>

#include "chooser_driver.h"
#include "current_directory_guard.h"
#include "gui_support/error_box.h"
#include "mainform1/directory_chooser/chooser_texts.h"
#include "mainform1/directory_chooser/select_directory.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// The outcome of one SelectDirectory call. `directory` goes in as the start and comes back as the
// choice.
struct Choice {
  bool accepted;
  QString directory;
};

// Calls SelectDirectory as the window does; `interact` works on the open
// chooser and is expected to close it.
Choice Choose(const std::function<void(TDirectoryChooser&)>& interact, const QString& start = {},
              QWidget* parent = nullptr) {
  Choice choice{false, start};
  // SelectDirectory returns only when the chooser has been closed, so `choice` is complete once
  // WithChooser returns.
  WithChooser(interact, [&] { choice.accepted = SelectDirectory(choice.directory, parent); });
  return choice;
}

// The root of every mounted volume, once each, sorted.
QStringList MountPoints() {
  QStringList mountPoints;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) mountPoints << volume.rootPath();
  // One path can turn up twice when a volume is mounted over another.
  mountPoints.removeDuplicates();
  mountPoints.sort();
  return mountPoints;
}

QStringList TreeTexts(const TDirectoryChooser& chooser) {
  QStringList texts;
  // The iterator visits parents before their children, from top to bottom, which is the order that
  // ExpectedTree builds.
  for (QTreeWidgetItemIterator it(chooser.DirectoryTree()); *it; ++it) texts << (*it)->text(0);
  return texts;
}

QStringList FileTexts(const TDirectoryChooser& chooser) {
  QStringList texts;
  for (int row = 0; row < chooser.FileList()->count(); ++row) texts << chooser.FileList()->item(row)->text();
  return texts;
}

// The tree's text as the classic list shows it: every ancestor from the root
// down, then the subdirectories.
QStringList ExpectedTree(const QString& directory, const QStringList& subdirectories) {
  // For /tmp/x with the subdirectory alpha this gives "/", "tmp", "x", "alpha". SkipEmptyParts
  // drops the empty piece before the first slash.
  return QStringList{"/"} + directory.split(u'/', Qt::SkipEmptyParts) + subdirectories;
}

void ExpectNameField(const TDirectoryChooser& chooser, const QString& path) {
  EXPECT_EQ(chooser.DirectoryNameField()->text(), path);
  // Selected in full, so that the first key typed replaces the path; the tests that type a name
  // rely on this.
  EXPECT_EQ(chooser.DirectoryNameField()->selectedText(), path);
}

void WriteFile(const QString& path) {
  QFile file(path);
  // A failed ASSERT leaves only this function, so the caller carries on. The file stays empty.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A temporary tree as the current directory:
//   alpha/ (inner/, in-alpha.txt)  beta/  one.txt  two.jpg  .hidden/  .dotfile
// and the error box replaced by a list of the texts it would show.
class DirectoryChooserTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary.isValid());
    // Free of links, since it is compared with the current directory and split into the tree's
    // expected entries.
    root = QDir(temporary.path()).canonicalPath();
    QDir tree(root);
    // mkpath makes alpha on the way to alpha/inner.
    for (const char* directory : {"alpha/inner", "beta", ".hidden"}) ASSERT_TRUE(tree.mkpath(directory));
    for (const char* file : {"alpha/in-alpha.txt", "one.txt", "two.jpg", ".dotfile"}) WriteFile(tree.filePath(file));
    ASSERT_TRUE(QDir::setCurrent(root));
    // Captures `this`, so TearDown must take it out before the fixture is destroyed.
    SetErrorBoxPresenter([this](const QString&, const QString& text) { errors << text; });
  }
  void TearDown() override { SetErrorBoxPresenter({}); }

  QString Path(const QString& name) const { return root + u'/' + name; }

  // Constructed before SetUp runs, so it saves the directory that was current before the test's
  // own.
  const CurrentDirectoryGuard guard;
  QTemporaryDir temporary;
  QString root;
  QStringList errors;
};

TEST_F(DirectoryChooserTest, ShowsTheClassicChooserCentredOnTheScreen) {
  QWidget window;
  window.setGeometry(0, 0, 120, 80);
  window.show();
  const QStringList mountPointsBefore = MountPoints();
  const Choice choice = Choose(
      [&](TDirectoryChooser& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "ディレクトリの選択");
        EXPECT_TRUE(chooser.isModal());
        const QPoint screenCentre = chooser.screen()->availableGeometry().center();
        EXPECT_LE((chooser.frameGeometry().center() - screenCentre).manhattanLength(), 4);

        const struct {
          const char* text;
          QWidget* buddy;
        } labels[] = {
            {"ディレクトリ名(&N):", chooser.DirectoryNameField()},
            {"ディレクトリ(&D):", chooser.DirectoryTree()},
            {"ファイル(&F): (*.*)", chooser.FileList()},
            {"ドライブ(&R):", chooser.DriveList()},
        };
        const QList<QLabel*> shown = chooser.findChildren<QLabel*>();
        ASSERT_EQ(shown.size(), std::size(labels));
        for (const auto& label : labels) {
          SCOPED_TRACE(label.text);
          const auto found = std::find_if(shown.begin(), shown.end(),
                                          [&](const QLabel* candidate) { return candidate->text() == label.text; });
          ASSERT_NE(found, shown.end());
          EXPECT_EQ((*found)->buddy(), label.buddy);
        }

        EXPECT_EQ(TreeTexts(chooser), ExpectedTree(root, {"alpha", "beta"}));
        EXPECT_EQ(chooser.DirectoryTree()->currentItem(), TreeItem(chooser, root.section(u'/', -1)));
        EXPECT_EQ(FileTexts(chooser), (QStringList{"one.txt", "two.jpg"}));
        const QPalette palette = chooser.FileList()->palette();
        EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Text), palette.color(QPalette::Active, QPalette::Text));
        for (int row = 0; row < chooser.FileList()->count(); ++row) {
          EXPECT_EQ(chooser.FileList()->item(row)->foreground().color(),
                    palette.color(QPalette::Disabled, QPalette::Text));
        }

        QStringList drives;
        for (int row = 0; row < chooser.DriveList()->count(); ++row) drives << chooser.DriveList()->itemText(row);
        drives.sort();
        // Other tests mount and unmount cards while this one runs, one after
        // another: the list holds every mount point there just before the
        // chooser and just after, and none that was there at neither moment.
        const QStringList mountPointsAfter = MountPoints();
        for (const QString& point : mountPointsBefore) {
          if (mountPointsAfter.contains(point)) {
            EXPECT_TRUE(drives.contains(point)) << point.toStdString();
          }
        }
        for (const QString& drive : drives) {
          EXPECT_TRUE(mountPointsBefore.contains(drive) || mountPointsAfter.contains(drive)) << drive.toStdString();
        }
        EXPECT_EQ(chooser.DriveList()->currentText(), QStorageInfo(root).rootPath());

        const QList<QPushButton*> buttons = chooser.findChildren<QPushButton*>();
        EXPECT_EQ(buttons.size(), 2);
        const QRect ok = chooser.OkButton()->geometry();
        const QRect cancel = chooser.CancelButton()->geometry();
        EXPECT_EQ(chooser.OkButton()->text(), "OK");
        EXPECT_EQ(chooser.CancelButton()->text(), "キャンセル");
        EXPECT_EQ(ok.top(), cancel.top());
        EXPECT_LT(ok.right(), cancel.left());
        EXPECT_EQ(cancel.right(), chooser.DirectoryNameField()->geometry().right());
        EXPECT_GT(ok.top(), chooser.DriveList()->geometry().bottom());
        QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
      },
      {}, &window);
  EXPECT_FALSE(choice.accepted);
}

TEST_F(DirectoryChooserTest, OkAtOnceReturnsTheCurrentDirectoryWithoutAQuestion) {
  const Choice choice = Choose([&](TDirectoryChooser& chooser) {
    ExpectNameField(chooser, root);
    // The field already holds the current directory, which exists, so OK has nothing to ask. The
    // answer given here would only close an unexpected question.
    EXPECT_FALSE(PressOk(chooser, [](QMessageBox& box) { box.reject(); }).has_value());
  });
  EXPECT_TRUE(choice.accepted);
  EXPECT_EQ(choice.directory, root);
  EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DirectoryChooserTest, AMissingNameIsCreatedOnlyWhenTheAnswerIsYes) {
  // Two ways of saying yes and three of saying no: Esc and closing the box must count as no.
  const struct {
    const char* what;
    std::function<void(QMessageBox&)> answer;
    bool created;
  } cases[] = {
      {"はい", [](QMessageBox& box) { Click(box, "はい(&Y)"); }, true},
      {"Enter presses the default はい", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
      {"いいえ", [](QMessageBox& box) { Click(box, "いいえ(&N)"); }, false},
      {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
      {"closing the box", [](QMessageBox& box) { box.close(); }, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    const QString typed = Path("made/deeper");
    const Choice choice = Choose([&](TDirectoryChooser& chooser) {
      // Typing replaces the selected path. Neither made nor made/deeper exists, so a yes has to
      // create the parent as well.
      QTest::keyClicks(chooser.DirectoryNameField(), typed);
      const std::optional<Question> asked = PressOk(chooser, row.answer);
      ASSERT_TRUE(asked.has_value());
      EXPECT_EQ(asked->title, "確認");
      EXPECT_EQ(asked->text, "指定されたディレクトリが存在しません。作成しますか？");
      EXPECT_EQ(asked->icon, QMessageBox::Question);
      EXPECT_EQ(asked->buttons.size(), 2);
      EXPECT_EQ(asked->defaultButton, "はい(&Y)");
      // A yes closes the chooser, a no leads back to it.
      EXPECT_EQ(chooser.isVisible(), !row.created);
      // Even after a yes the directory is still missing here; it exists only by the time
      // SelectDirectory has returned.
      EXPECT_FALSE(QFileInfo::exists(typed));
      // After a no the chooser waits for another try, so the test has to close it.
      if (chooser.isVisible()) QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(choice.accepted, row.created);
    EXPECT_EQ(choice.directory, row.created ? typed : QString());
    EXPECT_EQ(QFileInfo(typed).isDir(), row.created);
    EXPECT_TRUE(errors.isEmpty());
    // Makes the name missing again for the next row.
    QDir(Path("made")).removeRecursively();
  }
}

TEST_F(DirectoryChooserTest, AConfirmedNameThatCannotBeMadeIsReportedAndNotReturned) {
  const struct {
    const char* what;
    QString typed;
  } cases[] = {
      {"empty name", ""},
      {"bare relative name", "bare"},
      {"parent is a regular file", Path("one.txt/sub/leaf")},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    errors.clear();
    const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const Choice choice = Choose([&](TDirectoryChooser& chooser) {
      // Clears the selected path first. Without it the row with the empty name would type nothing
      // and leave `root` in the field, which exists and raises no question.
      QTest::keyClick(chooser.DirectoryNameField(), Qt::Key_Backspace);
      QTest::keyClicks(chooser.DirectoryNameField(), row.typed);
      // Makes sure that the question below is about the row's own name.
      ASSERT_EQ(chooser.DirectoryName(), row.typed);
      EXPECT_TRUE(PressOk(chooser, [](QMessageBox& box) { Click(box, "はい(&Y)"); }).has_value());
    });
    // The yes closed the chooser, yet the call must report no choice, because the directory could
    // not be made.
    EXPECT_FALSE(choice.accepted);
    EXPECT_EQ(choice.directory, QString());
    EXPECT_EQ(errors, QStringList{ErrorBoxText(QString::fromUtf8(chooser_texts::kCannotCreateDirectory))});
    // Hidden entries are listed too, so anything left at the top of the tree by a failed attempt
    // would show.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
  }
}

TEST_F(DirectoryChooserTest, DoubleClickOpensADirectoryThatStaysCurrentAfterCancel) {
  const Choice choice = Choose([&](TDirectoryChooser& chooser) {
    DoubleClick(chooser, "alpha");
    EXPECT_EQ(QDir::currentPath(), Path("alpha"));
    ExpectNameField(chooser, Path("alpha"));
    // beta is gone from the tree, which now holds the ancestors, alpha and what lies directly in
    // alpha.
    EXPECT_EQ(TreeTexts(chooser), ExpectedTree(Path("alpha"), {"inner"}));
    EXPECT_EQ(FileTexts(chooser), QStringList{"in-alpha.txt"});

    DoubleClick(chooser, "inner");
    EXPECT_EQ(QDir::currentPath(), Path("alpha/inner"));
    DoubleClick(chooser, "alpha");  // now an ancestor
    EXPECT_EQ(QDir::currentPath(), Path("alpha"));
    ExpectNameField(chooser, Path("alpha"));
    QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(choice.accepted);
  EXPECT_EQ(choice.directory, QString());
  EXPECT_EQ(QDir::currentPath(), Path("alpha"));

  // The next chooser starts where the last one left off.
  const Choice next = Choose([&](TDirectoryChooser& chooser) {
    ExpectNameField(chooser, Path("alpha"));
    // The key goes to the tree and not to the dialog, so this also checks that Escape closes the
    // chooser while the tree has the focus.
    QTest::keyClick(chooser.DirectoryTree(), Qt::Key_Escape);
  });
  EXPECT_FALSE(next.accepted);
}

TEST_F(DirectoryChooserTest, StartsAtAnExistingDirectoryItIsGiven) {
  const Choice choice = Choose(
      [&](TDirectoryChooser& chooser) {
        ExpectNameField(chooser, Path("beta"));
        // The start is entered and not just shown: until the chooser opened, the current directory
        // was `root`.
        EXPECT_EQ(QDir::currentPath(), Path("beta"));
        // No question is expected. One would be rejected here, leaving the chooser open, which
        // WithChooser reports as a failure.
        PressOk(chooser, [](QMessageBox& box) { box.reject(); });
      },
      Path("beta"));
  EXPECT_TRUE(choice.accepted);
  EXPECT_EQ(choice.directory, Path("beta"));
}

TEST_F(DirectoryChooserTest, SingleClickAndArrowsOnlyHighlightAndEnterReturnsTheNameField) {
  const Choice choice = Choose([&](TDirectoryChooser& chooser) {
    QTreeWidget* tree = chooser.DirectoryTree();
    QTreeWidgetItem* alpha = TreeItem(chooser, "alpha");
    ASSERT_NE(alpha, nullptr);
    // The click goes to the viewport because visualItemRect gives viewport coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(alpha).center());
    EXPECT_EQ(tree->currentItem(), alpha);
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->currentItem(), TreeItem(chooser, "beta"));
    // The highlight has moved twice by now, but neither the current directory nor the name field
    // may follow it.
    EXPECT_EQ(QDir::currentPath(), root);
    ExpectNameField(chooser, root);
    // Enter in the tree acts as OK and returns `root` from the name field, not the highlighted
    // beta.
    QTest::keyClick(tree, Qt::Key_Return);
  });
  EXPECT_TRUE(choice.accepted);
  EXPECT_EQ(choice.directory, root);
  EXPECT_EQ(QDir::currentPath(), root);
}

TEST_F(DirectoryChooserTest, ChoosingADriveOpensItsMountPoint) {
  const Choice choice = Choose([&](TDirectoryChooser& chooser) {
    QComboBox* drives = chooser.DriveList();
    const int rootDrive = drives->findText("/");
    // findText gives -1 when there is no such entry, and that would make an invalid index below.
    ASSERT_GE(rootDrive, 0);
    // Chosen through the popup, as a user would. QComboBox emits activated for a user's choice
    // only, so an index set on the box from code could go unnoticed.
    drives->showPopup();
    drives->view()->setCurrentIndex(drives->model()->index(rootDrive, 0));
    QTest::keyClick(drives->view(), Qt::Key_Return);
    EXPECT_EQ(QDir::currentPath(), "/");
    ExpectNameField(chooser, "/");
    EXPECT_EQ(TreeTexts(chooser).front(), "/");
    // The test takes it for granted that the machine has a /tmp directory.
    EXPECT_TRUE(TreeTexts(chooser).contains("tmp"));
    EXPECT_EQ(drives->currentText(), "/");
    QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
  });
  EXPECT_FALSE(choice.accepted);
  EXPECT_EQ(QDir::currentPath(), "/");
}

// As root no permission stops chdir, so the refusals come from an entry that
// changed after it was listed.
TEST_F(DirectoryChooserTest, ADirectoryThatCannotBeEnteredIsReportedAndTheChooserStays) {
  const struct {
    const char* what;
    // Runs after the chooser has listed beta, so the entry is still there to double-click but no
    // longer stands for a directory.
    std::function<void()> spoil;
    const char* message;
  } cases[] = {
      {"removed after listing", [&] { ASSERT_TRUE(QDir(Path("beta")).removeRecursively()); },
       chooser_texts::kFileNotFound},
      {"replaced by a file after listing",
       [&] {
         ASSERT_TRUE(QDir(Path("beta")).removeRecursively());
         WriteFile(Path("beta"));
       },
       chooser_texts::kInvalidFileName},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    errors.clear();
    const Choice choice = Choose([&](TDirectoryChooser& chooser) {
      row.spoil();
      DoubleClick(chooser, "beta");
      EXPECT_EQ(errors, QStringList{ErrorBoxText(QString::fromUtf8(row.message))});
      // A refused directory must change nothing: current directory, name field and drive stay as
      // they were, so OK still returns `root` without a question.
      EXPECT_EQ(QDir::currentPath(), root);
      ExpectNameField(chooser, root);
      EXPECT_EQ(chooser.DriveList()->currentText(), QStorageInfo(root).rootPath());
      EXPECT_FALSE(PressOk(chooser, [](QMessageBox& box) { box.reject(); }).has_value());
    });
    EXPECT_TRUE(choice.accepted);
    EXPECT_EQ(choice.directory, root);
    // Only the second row leaves a file here; after the first there is nothing to remove, and the
    // result is ignored. mkdir needs the name to be free.
    QFile::remove(Path("beta"));
    ASSERT_TRUE(QDir(root).mkdir("beta"));
  }
}

}  // namespace
}  // namespace kestrune
