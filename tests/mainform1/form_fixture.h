#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <vector>

#include "gui_support/error_box.h"
#include "mainform1/image_view.h"
#include "mainform1/radio_group.h"
#include "mainform1/tform1.h"
#include "support/qstring_printer.h"

namespace kestrune {

// A fresh main window per test, with the error box replaced by a list of the
// texts it would have shown, and an empty directory to save pages into.
class FormTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorBoxPresenter([this](const QString&, const QString& text) { errors.push_back(text); });
    ASSERT_TRUE(outputDir.isValid());
  }
  void TearDown() override { SetErrorBoxPresenter({}); }

  // Keyboard focus needs a shown, active window.
  void ShowActive() {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // A key typed where the focus is, as a user would.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  void TypeOutputDirectory() { form.Edit1->setText(outputDir.path()); }

  // A click in the middle of a radio button's box, which takes it whatever
  // its caption covers.
  static void Click(QWidget* radioButton) { QTest::mouseClick(radioButton, Qt::LeftButton); }

  void Generate() { QTest::mouseClick(form.Button1, Qt::LeftButton); }

  static QStringList SavedPages(const QString& directory) {
    return QDir(directory).entryList({"kestrune??????????.jpg"}, QDir::Files);
  }

  // A control by its name; "Size0".."Size2" name the items of RadioGroup2.
  QWidget* Control(const QString& name) {
    if (name.startsWith("Size")) return form.RadioGroup2->Items().at(name.mid(4).toUInt());
    return form.findChild<QWidget*>(name);
  }

  // The name Control() knows the focused control by.
  QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "(none)";
    const auto& items = form.RadioGroup2->Items();
    const auto item = std::find(items.begin(), items.end(), focus);
    if (item != items.end()) return QString("Size%1").arg(item - items.begin());
    return focus->objectName();
  }

  const QImage& Page() const { return form.mainscreen->Picture(); }

  TForm1 form;
  QTemporaryDir outputDir;
  std::vector<QString> errors;
};

}  // namespace kestrune
