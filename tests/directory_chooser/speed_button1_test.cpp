/*
 * Clicks SpeedButton1 on the main form, works the directory chooser that it opens and checks what
 * reaches Edit1. UseChooser joins the click to the chooser driver, and error texts are collected
 * in a list. The current directory is shared state: opening a directory in the chooser changes it
 * for the whole process, and with Edit1 empty the next page is saved there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "chooser_driver.h"
#include "current_directory_guard.h"
#include "gui_support/error_box.h"
#include "mainform1/directory_chooser/chooser_texts.h"
#include "mainform1/directory_chooser/tdirectory_chooser.h"
#include "mainform1/picture_button.h"
#include "mainform1/tform1.h"
#include "support/qstring_printer.h"

namespace kestrune {
namespace {

// The main window with a temporary tree (alpha/, file.txt) as the current
// directory and the error box replaced by a list of the texts it would show.
class SpeedButton1Test : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temporary.isValid());
    // Canonical, because it is compared with QDir::currentPath(), which has links resolved.
    root = QDir(temporary.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkdir("alpha"));
    QFile file(Path("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir::setCurrent(root));
    // Captures `this`, so TearDown must take it out before the fixture is destroyed.
    SetErrorBoxPresenter([this](const QString&, const QString& text) { errors << text; });
  }
  void TearDown() override { SetErrorBoxPresenter({}); }

  QString Path(const QString& name) const { return root + u'/' + name; }

  void UseChooser(const std::function<void(TDirectoryChooser&)>& interact) {
    WithChooser(interact, [this] { QTest::mouseClick(form.SpeedButton1, Qt::LeftButton); });
  }

  static QStringList SavedPages(const QString& directory) {
    return QDir(directory).entryList({"kestrune??????????.jpg"}, QDir::Files);
  }

  // Saves the current directory before SetUp changes it and, as the first member, restores it
  // after the others are destroyed.
  const CurrentDirectoryGuard guard;
  QTemporaryDir temporary;
  QString root;
  QStringList errors;
  TForm1 form;
};

TEST_F(SpeedButton1Test, CancelKeepsEdit1ButTheOpenedDirectoryTakesTheNextPage) {
  // An empty Edit1 and a filled one must both survive Cancel.
  for (const char* before : {"", "/typed/by/hand"}) {
    SCOPED_TRACE(before);
    ASSERT_TRUE(QDir::setCurrent(root));
    form.Edit1->setText(before);
    UseChooser([&](TDirectoryChooser& chooser) {
      DoubleClick(chooser, "alpha");
      QTest::mouseClick(chooser.CancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(form.Edit1->text(), before);
    EXPECT_EQ(QDir::currentPath(), Path("alpha"));

    // Emptied so that the page goes to the current directory, which is alpha although the choice
    // was cancelled.
    form.Edit1->clear();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(SavedPages(Path("alpha")).size(), 1);
    EXPECT_TRUE(SavedPages(root).isEmpty());
    // Removed so that the next round finds exactly one page again.
    for (const QString& page : SavedPages(Path("alpha"))) QFile::remove(Path("alpha/" + page));
  }
}

TEST_F(SpeedButton1Test, OkFillsEdit1OnlyWithADirectoryThatExists) {
  const QString typedBefore = "/typed/by/hand";
  const struct {
    const char* what;
    std::function<void(TDirectoryChooser&)> choose;
    QString edit1;
    QStringList errors;
  } cases[] = {
      {"existing directory, no question",
       [](TDirectoryChooser& chooser) {
         DoubleClick(chooser, "alpha");
         // The answer is there only to close an unexpected question.
         EXPECT_FALSE(PressOk(chooser, [](QMessageBox& box) { box.reject(); }).has_value());
       },
       Path("alpha"),
       {}},
      {"new directory confirmed with はい",
       [&](TDirectoryChooser& chooser) {
         QTest::keyClicks(chooser.DirectoryNameField(), Path("new/sub"));
         EXPECT_TRUE(PressOk(chooser, [](QMessageBox& box) { Click(box, "はい(&Y)"); }).has_value());
       },
       Path("new/sub"),
       {}},
      {"confirmed directory below a regular file",
       [&](TDirectoryChooser& chooser) {
         QTest::keyClicks(chooser.DirectoryNameField(), Path("file.txt/sub"));
         EXPECT_TRUE(PressOk(chooser, [](QMessageBox& box) { Click(box, "はい(&Y)"); }).has_value());
       },
       typedBefore,
       {ErrorBoxText(QString::fromUtf8(chooser_texts::kCannotCreateDirectory))}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.what);
    // The first row's double-click leaves alpha as the current directory, so each row starts from
    // `root` again.
    ASSERT_TRUE(QDir::setCurrent(root));
    errors.clear();
    form.Edit1->setText(typedBefore);
    UseChooser(row.choose);
    EXPECT_EQ(form.Edit1->text(), row.edit1);
    EXPECT_EQ(errors, row.errors);
    // Holds for the unchanged text too: /typed/by/hand is no directory, and its row is the one
    // that expects an error.
    EXPECT_EQ(QFileInfo(row.edit1).isDir(), row.errors.isEmpty());
  }
}

}  // namespace
}  // namespace kestrune
