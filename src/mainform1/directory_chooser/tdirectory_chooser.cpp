/*
 * Runs the dialog in which a directory is picked by browsing or typing. A double click in the tree
 * or a choice in the drive list goes to OpenDirectory, which changes the process's current
 * directory and, if that worked, has ShowDirectory refill the tree, file list, drive and name
 * field from it. The name field can be edited without moving the lists, and its text alone is the
 * result. shownDirectory_ remembers what the lists show, so that a refused move can put the drive
 * list back.
 */
#include "tdirectory_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "chooser_texts.h"
#include "enter_directory.h"
#include "files/output_path.h"
#include "gui_support/error_box.h"

namespace kestrune {

namespace {

// Each tree item carries its full path here, because its text is only the last part of it.
constexpr int kPathRole = Qt::UserRole;

// One entry per mount point, in path order, so the list reads like drive letters.
QStringList MountPoints() {
  QStringList points;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid()) points << volume.rootPath();
  }
  // Several volumes can be mounted on the same path, which would otherwise be listed more than
  // once.
  points.removeDuplicates();
  points.sort();
  return points;
}

// The "&" letter in the text becomes a shortcut that moves the focus to the buddy.
QLabel* BuddyLabel(const char* text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

bool ConfirmCreate() {
  // No parent: the question stands centred on the screen, not over the chooser.
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(chooser_texts::kConfirmTitle),
                  QString::fromUtf8(chooser_texts::kConfirmCreate));
  QPushButton* yes = box.addButton(QString::fromUtf8(chooser_texts::kYes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QString::fromUtf8(chooser_texts::kNo), QMessageBox::NoRole);
  box.setDefaultButton(yes);
  // Escape or closing the box counts as "no", so only a press of "yes" confirms.
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace

TDirectoryChooser::TDirectoryChooser(const QString& startDirectory, QWidget* parent)
    : QDialog(parent),
      directoryName_(new QLineEdit(this)),
      directoryTree_(new QTreeWidget(this)),
      fileList_(new QListWidget(this)),
      driveList_(new QComboBox(this)),
      okButton_(new QPushButton(QString::fromUtf8(chooser_texts::kOk), this)),
      cancelButton_(new QPushButton(QString::fromUtf8(chooser_texts::kCancel), this)) {
  setWindowTitle(QString::fromUtf8(chooser_texts::kTitle));
  setModal(true);

  directoryTree_->setHeaderHidden(true);
  directoryTree_->setRootIsDecorated(false);
  // FillDirectoryTree expands the whole tree; the user cannot fold it, and a double click is left
  // free to open a directory.
  directoryTree_->setItemsExpandable(false);
  directoryTree_->setExpandsOnDoubleClick(false);
  // The files are only shown, never chosen.
  fileList_->setSelectionMode(QAbstractItemView::NoSelection);
  driveList_->addItems(MountPoints());
  okButton_->setDefault(true);

  auto* lists = new QGridLayout;
  lists->addWidget(BuddyLabel(chooser_texts::kDirectoryTreeLabel, directoryTree_, this), 0, 0);
  lists->addWidget(BuddyLabel(chooser_texts::kFileListLabel, fileList_, this), 0, 1);
  lists->addWidget(directoryTree_, 1, 0);
  lists->addWidget(fileList_, 1, 1);
  lists->addWidget(BuddyLabel(chooser_texts::kDriveListLabel, driveList_, this), 2, 0);
  lists->addWidget(driveList_, 3, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(chooser_texts::kDirectoryNameLabel, directoryName_, this));
  layout->addWidget(directoryName_);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(directoryTree_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenDirectory(item->data(0, kPathRole).toString()); });
  // activated fires on a user's choice only, so the setCurrentIndex in SelectDriveOf does not open
  // a directory again.
  connect(driveList_, &QComboBox::activated, this, [this](int index) { OpenDirectory(driveList_->itemText(index)); });
  connect(okButton_, &QPushButton::clicked, this, &TDirectoryChooser::OkClick);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Shown first, so that the lists and shownDirectory_ are filled even when the start directory is
  // missing or refuses entry.
  ShowDirectory(QDir::currentPath());
  if (!startDirectory.isEmpty() && QFileInfo(startDirectory).isDir()) OpenDirectory(startDirectory);
}

QString TDirectoryChooser::DirectoryName() const { return directoryName_->text(); }

void TDirectoryChooser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not over the window that opened it (which is where
  // QDialog puts a dialog with a parent).
  if (event->spontaneous()) return;
  // The frame includes the title bar and borders, and move() places the frame's corner, so the two
  // fit together.
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

void TDirectoryChooser::OpenDirectory(const QString& path) {
  bool entered = false;
  RunReportingErrors([&] {
    // A throw skips the assignment below, which leaves `entered` false.
    EnterDirectory(path);
    entered = true;
  });
  if (entered) {
    // Read back from the system because `path` may be relative: "docs" opened from "/home" is
    // shown as "/home/docs", and the tree needs the absolute form.
    ShowDirectory(QDir::currentPath());
  } else {
    // The drive list already stands on the entry the user chose, so it goes back to the drive of
    // the directory still shown.
    SelectDriveOf(shownDirectory_);
  }
}

void TDirectoryChooser::ShowDirectory(const QString& path) {
  shownDirectory_ = path;
  FillDirectoryTree(path);
  FillFileList(path);
  SelectDriveOf(path);
  directoryName_->setText(path);
  // Selected as a whole so that typing replaces the path.
  directoryName_->selectAll();
}

// Builds one chain from the root down and hangs the subdirectories on its last item. For
// "/home/user" the chain is "/", "home" and "user", with the paths "/", "/home" and "/home/user".
void TDirectoryChooser::FillDirectoryTree(const QString& path) {
  directoryTree_->clear();
  const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QString root(kPathSeparator);
  auto* opened = new QTreeWidgetItem(directoryTree_, QStringList(root));
  opened->setData(0, kPathRole, root);
  opened->setIcon(0, openFolder);
  QString ancestor;
  // For "/" the split leaves no parts, so `opened` stays the root item and the subdirectories go
  // directly under it.
  for (const QString& name : path.split(kPathSeparator, Qt::SkipEmptyParts)) {
    ancestor += kPathSeparator + name;
    opened = new QTreeWidgetItem(opened, QStringList(name));
    opened->setData(0, kPathRole, ancestor);
    opened->setIcon(0, openFolder);
  }
  const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // Without QDir::Hidden in the filter, hidden directories are left out.
  for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* child = new QTreeWidgetItem(opened, QStringList(entry.fileName()));
    child->setData(0, kPathRole, entry.absoluteFilePath());
    child->setIcon(0, closedFolder);
  }
  directoryTree_->expandAll();
  directoryTree_->setCurrentItem(opened);
}

void TDirectoryChooser::FillFileList(const QString& path) {
  fileList_->clear();
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name)) {
    auto* item = new QListWidgetItem(name, fileList_);
    item->setForeground(grey);
  }
}

void TDirectoryChooser::SelectDriveOf(const QString& path) {
  // The drive is the mount point that holds `path`: "/home/user" selects "/home" if that is a
  // mount of its own, else "/". A mount point not in the list gives -1, which leaves no drive
  // selected.
  driveList_->setCurrentIndex(driveList_->findText(QStorageInfo(path).rootPath()));
}

void TDirectoryChooser::OkClick() {
  // A relative name is looked up from the current directory, normally the one shown. An existing
  // file that is no directory also leads to the question, and "no" keeps the dialog open with the
  // name as typed.
  if (!QFileInfo(directoryName_->text()).isDir() && !ConfirmCreate()) return;
  accept();
}

}  // namespace kestrune
