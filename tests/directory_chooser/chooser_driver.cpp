/*
 * Drives modal windows from tests. Such a window blocks its opener in a nested event loop, so a
 * driver first arms a zero timer and then triggers the opening; the timer fires inside that loop
 * and acts on the window. PressOk can run within WithChooser's `interact`, one loop deeper.
 */
#include "chooser_driver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "mainform1/directory_chooser/tdirectory_chooser.h"

namespace kestrune {

OnNextModal::OnNextModal(const std::function<void(QWidget&)>& action) {
  timer.setSingleShot(true);
  // `action` is copied into the slot, as the caller's object may be gone when the timer fires.
  QObject::connect(&timer, &QTimer::timeout, [action] {
    if (QWidget* modal = QApplication::activeModalWidget()) action(*modal);
  });
  timer.start(0);
}

void WithChooser(const std::function<void(TDirectoryChooser&)>& interact, const std::function<void()>& open) {
  const OnNextModal driver([&](QWidget& modal) {
    auto* chooser = qobject_cast<TDirectoryChooser*>(&modal);
    ASSERT_NE(chooser, nullptr);
    interact(*chooser);
    // A chooser left open would keep `open` from returning and hang the test.
    if (chooser->isVisible()) {
      ADD_FAILURE() << "the chooser was left open";
      chooser->reject();
    }
  });
  open();
}

std::optional<Question> PressOk(TDirectoryChooser& chooser, const std::function<void(QMessageBox&)>& answer) {
  std::optional<Question> asked;
  const OnNextModal answering([&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    // Without a question the active modal window can be the chooser itself, which is left alone.
    if (box == nullptr) return;
    QStringList buttons;
    for (const QAbstractButton* button : box->buttons()) buttons << button->text();
    asked = Question{box->windowTitle(), box->text(), box->icon(), buttons,
                     box->defaultButton() ? box->defaultButton()->text() : QString()};
    answer(*box);
    if (box->isVisible()) {
      ADD_FAILURE() << "the question was left open";
      box->reject();
    }
  });
  // Returns only after a question, if one came up, is closed, so `asked` is set before it is read.
  QTest::mouseClick(chooser.OkButton(), Qt::LeftButton);
  return asked;
}

void Click(QMessageBox& box, const char* buttonText) {
  for (QAbstractButton* button : box.buttons()) {
    if (button->text() == QString::fromUtf8(buttonText)) return QTest::mouseClick(button, Qt::LeftButton);
  }
  ADD_FAILURE() << "no button " << buttonText;
}

QTreeWidgetItem* TreeItem(const TDirectoryChooser& chooser, const QString& name) {
  const auto found = chooser.DirectoryTree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
  return found.size() == 1 ? found.front() : nullptr;
}

void DoubleClick(const TDirectoryChooser& chooser, const QString& name) {
  QTreeWidgetItem* item = TreeItem(chooser, name);
  ASSERT_NE(item, nullptr) << name.toStdString();
  QTreeWidget* tree = chooser.DirectoryTree();
  // The item must be in view before its rectangle is of use for clicking.
  tree->scrollToItem(item);
  // The whole sequence a mouse sends: QTest::mouseDClick alone is only the third event.
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace kestrune
