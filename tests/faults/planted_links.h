#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "fault_paths.h"
#include "support/files.h"

namespace kestrune {

// The links a test plants: to a file that must stay as it is, and to a
// place outside where nothing may be created.
struct LinkCase {
  const char* what;
  bool targetExists;
};
inline constexpr LinkCase kLinkCases[] = {{"a link to a file outside", true}, {"a dangling link", false}};

// A link planted under every name a page saved into `directory` within
// `seconds` from now may take, all pointing at one file outside it, or at a
// name there that does not exist: what an attacker would plant.
class PlantedLinks {
 public:
  PlantedLinks(const QString& directory, bool targetExists, int seconds)
      : directory_(directory), target_(outside_.filePath("precious")), targetExists_(targetExists) {
    if (targetExists_ && !test::WriteAll(target_, kTargetBytes)) return;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& path : OutputPathsBetween(directory, now, now.addSecs(seconds))) {
      if (QFile::link(target_, path)) paths_ << path;
    }
  }

  bool Planted() const { return !paths_.isEmpty() && (!targetExists_ || QFile::exists(target_)); }

  // The names whose link a page of `size` has replaced.
  QStringList ReplacedByPages(int size) const {
    QStringList replaced;
    for (const QString& path : paths_) {
      if (QFileInfo(path).isSymLink()) continue;
      replaced << path;
      EXPECT_EQ(QImage(path, "JPEG").size(), QSize(size, size)) << path.toStdString();
    }
    return replaced;
  }

  // Nothing was written through a link: the file it points at is as it was,
  // nothing was made beside it, and the directory holds one entry a link.
  void ExpectNothingWrittenThrough() const {
    EXPECT_EQ(test::ReadAll(target_), targetExists_ ? QByteArray(kTargetBytes) : QByteArray());
    EXPECT_EQ(test::Entries(outside_.path()), targetExists_ ? QStringList{"precious"} : QStringList{});
    EXPECT_EQ(test::Entries(directory_).size(), paths_.size()) << "a temporary file was left behind";
  }

 private:
  static constexpr char kTargetBytes[] = "precious bytes";

  QTemporaryDir outside_;
  QString directory_;
  QString target_;
  bool targetExists_;
  QStringList paths_;
};

}  // namespace kestrune
