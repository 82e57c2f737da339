#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QTreeWidget;

namespace kestrune {

// The output-directory chooser in the classic shape: an editable directory
// name, the tree of the opened directory (its ancestors from the root down,
// then its subdirectories), the files in it, and the mounted file systems as
// drives. Every directory opened in it becomes the process's current
// directory at once, and stays so after it closes. OK on a name that does not
// exist asks whether to create it; the creation itself is the caller's.
class TDirectoryChooser : public QDialog {
  Q_OBJECT

 public:
  explicit TDirectoryChooser(const QString& startDirectory, QWidget* parent = nullptr);

  // The name field's text, which is what the chooser returns.
  QString DirectoryName() const;

  QLineEdit* DirectoryNameField() const { return directoryName_; }
  QTreeWidget* DirectoryTree() const { return directoryTree_; }
  QListWidget* FileList() const { return fileList_; }
  QComboBox* DriveList() const { return driveList_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OpenDirectory(const QString& path);
  void ShowDirectory(const QString& path);
  void FillDirectoryTree(const QString& path);
  void FillFileList(const QString& path);
  void SelectDriveOf(const QString& path);
  void OkClick();

  QString shownDirectory_;
  QLineEdit* directoryName_;
  QTreeWidget* directoryTree_;
  QListWidget* fileList_;
  QComboBox* driveList_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace kestrune
