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

#include "app/error_box.h"
#include "chooser_texts.h"
#include "enter_directory.h"

namespace kestrune {

namespace {

constexpr int kPathRole = Qt::UserRole;

// One entry per mount point, in path order, so the list reads like drive letters.
QStringList MountPoints() {
  QStringList points;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid()) points << volume.rootPath();
  }
  points.removeDuplicates();
  points.sort();
  return points;
}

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
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace

TDirectoryChooser::TDirectoryChooser(const QString& startDirectory, QWidget* parent)
    : QDialog(parent),
      directoryName(new QLineEdit(this)),
      directoryTree(new QTreeWidget(this)),
      fileList(new QListWidget(this)),
      driveList(new QComboBox(this)),
      okButton(new QPushButton(QString::fromUtf8(chooser_texts::kOk), this)),
      cancelButton(new QPushButton(QString::fromUtf8(chooser_texts::kCancel), this)) {
  setWindowTitle(QString::fromUtf8(chooser_texts::kTitle));
  setModal(true);

  directoryTree->setHeaderHidden(true);
  directoryTree->setRootIsDecorated(false);
  directoryTree->setItemsExpandable(false);
  directoryTree->setExpandsOnDoubleClick(false);
  // The files are only shown, never chosen.
  fileList->setSelectionMode(QAbstractItemView::NoSelection);
  driveList->addItems(MountPoints());
  okButton->setDefault(true);

  auto* lists = new QGridLayout;
  lists->addWidget(BuddyLabel(chooser_texts::kDirectoryTreeLabel, directoryTree, this), 0, 0);
  lists->addWidget(BuddyLabel(chooser_texts::kFileListLabel, fileList, this), 0, 1);
  lists->addWidget(directoryTree, 1, 0);
  lists->addWidget(fileList, 1, 1);
  lists->addWidget(BuddyLabel(chooser_texts::kDriveListLabel, driveList, this), 2, 0);
  lists->addWidget(driveList, 3, 0);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BuddyLabel(chooser_texts::kDirectoryNameLabel, directoryName, this));
  layout->addWidget(directoryName);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(directoryTree, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenDirectory(item->data(0, kPathRole).toString()); });
  connect(driveList, &QComboBox::activated, this,
          [this](int index) { OpenDirectory(driveList->itemText(index)); });
  connect(okButton, &QPushButton::clicked, this, &TDirectoryChooser::OkClick);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  ShowDirectory(QDir::currentPath());
  if (!startDirectory.isEmpty() && QFileInfo(startDirectory).isDir()) OpenDirectory(startDirectory);
}

QString TDirectoryChooser::DirectoryName() const { return directoryName->text(); }

void TDirectoryChooser::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the screen, not over the window that opened it (which is where
  // QDialog puts a dialog with a parent).
  if (event->spontaneous()) return;
  QRect frame = frameGeometry();
  frame.moveCenter(screen()->availableGeometry().center());
  move(frame.topLeft());
}

void TDirectoryChooser::OpenDirectory(const QString& path) {
  bool entered = false;
  RunReportingErrors([&] {
    EnterDirectory(path);
    entered = true;
  });
  if (entered) {
    ShowDirectory(QDir::currentPath());
  } else {
    SelectDriveOf(shownDirectory);
  }
}

void TDirectoryChooser::ShowDirectory(const QString& path) {
  shownDirectory = path;
  FillDirectoryTree(path);
  FillFileList(path);
  SelectDriveOf(path);
  directoryName->setText(path);
  directoryName->selectAll();
}

void TDirectoryChooser::FillDirectoryTree(const QString& path) {
  directoryTree->clear();
  const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
  auto* opened = new QTreeWidgetItem(directoryTree, QStringList(QStringLiteral("/")));
  opened->setData(0, kPathRole, QStringLiteral("/"));
  opened->setIcon(0, openFolder);
  QString ancestor;
  for (const QString& name : path.split(u'/', Qt::SkipEmptyParts)) {
    ancestor += u'/' + name;
    opened = new QTreeWidgetItem(opened, QStringList(name));
    opened->setData(0, kPathRole, ancestor);
    opened->setIcon(0, openFolder);
  }
  const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
  for (const QFileInfo& entry : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* child = new QTreeWidgetItem(opened, QStringList(entry.fileName()));
    child->setData(0, kPathRole, entry.absoluteFilePath());
    child->setIcon(0, closedFolder);
  }
  directoryTree->expandAll();
  directoryTree->setCurrentItem(opened);
}

void TDirectoryChooser::FillFileList(const QString& path) {
  fileList->clear();
  const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
  for (const QString& name : QDir(path).entryList(QDir::Files, QDir::Name)) {
    auto* item = new QListWidgetItem(name, fileList);
    item->setForeground(grey);
  }
}

void TDirectoryChooser::SelectDriveOf(const QString& path) {
  driveList->setCurrentIndex(driveList->findText(QStorageInfo(path).rootPath()));
}

void TDirectoryChooser::OkClick() {
  if (!QFileInfo(directoryName->text()).isDir() && !ConfirmCreate()) return;
  accept();
}

}  // namespace kestrune
