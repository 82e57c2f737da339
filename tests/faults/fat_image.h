#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kestrune {

// A fresh FAT32 file system mounted through FUSE (fusefat), as a phone or a
// card reader shows one: no links, no nameless files, no ? : * < > | " in
// names. Mounted() is false where FUSE or the tools are missing.
class FatImage {
 public:
  FatImage() : image_(directory_.filePath("fat32.img")), mountPoint_(directory_.filePath("mnt")) {
    if (!QFile::exists("/dev/fuse") || !QDir().mkdir(mountPoint_)) return;
    if (!Succeeds("truncate", {"-s", "40M", image_}) || !Succeeds("mkfs.vfat", {"-F", "32", image_})) return;
    mounted_ = Succeeds("fusefat", {"-o", "rw+", image_, mountPoint_});
  }
  ~FatImage() {
    if (mounted_) Succeeds("fusermount", {"-u", mountPoint_});
  }
  FatImage(const FatImage&) = delete;
  FatImage& operator=(const FatImage&) = delete;

  bool Mounted() const { return mounted_; }
  QString Path(const QString& name) const { return mountPoint_ + u'/' + name; }

 private:
  static bool Succeeds(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QTemporaryDir directory_;
  QString image_;
  QString mountPoint_;
  bool mounted_ = false;
};

}  // namespace kestrune
