#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QTreeWidgetItem;
class QWidget;

namespace kestrune {

class TDirectoryChooser;

// Runs `action` on the modal window that the next nested event loop shows. The
// timer dies with this object, so it cannot fire into a later step.
class OnNextModal {
 public:
  explicit OnNextModal(const std::function<void(QWidget&)>& action);

 private:
  QTimer timer;
};

// Calls `open`, which must bring up the chooser, and lets `interact` work on
// it; `interact` is expected to close it.
void WithChooser(const std::function<void(TDirectoryChooser&)>& interact, const std::function<void()>& open);

struct Question {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  QStringList buttons;
  QString defaultButton;
};

// Presses OK; if that brings up a question, records it and lets `answer` deal
// with it. No question gives nullopt.
std::optional<Question> PressOk(TDirectoryChooser& chooser, const std::function<void(QMessageBox&)>& answer);

// Clicks the box's button with this text.
void Click(QMessageBox& box, const char* buttonText);

// The tree entry with this text, or nullptr unless there is exactly one.
QTreeWidgetItem* TreeItem(const TDirectoryChooser& chooser, const QString& name);

void DoubleClick(const TDirectoryChooser& chooser, const QString& name);

}  // namespace kestrune
