#pragma once

// A FAT32 file system mounted through FUSE, as phones and card readers show
// one: no nameless files, no rename that keeps a name, no links, and no
// ? : * < > | " in names. For the tests of saving on it.

#include <sys/vfs.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace kestrune {

inline constexpr long kFuseMagic = 0x65735546;
inline constexpr int kToolTimeoutMs = 60'000;

// A program of the FAT tools, found where root's or a user's PATH has it.
inline QString Tool(const QString& name) {
  const QString found = QStandardPaths::findExecutable(name);
  return found.isEmpty() ? QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin"}) : found;
}

inline bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(program, arguments);
  return tool.waitForFinished(kToolTimeoutMs) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

inline bool IsFuseMount(const QString& directory) {
  struct statfs status {};
  return statfs(QFile::encodeName(directory).constData(), &status) == 0 && status.f_type == kFuseMagic;
}

// A fresh FAT32 image in a temporary file, mounted read-write with fusefat
// for the life of the object.
class FatMount {
 public:
  FatMount() {
    QFile image(files_.filePath("card.img"));
    if (!image.open(QIODevice::WriteOnly) || !image.resize(64 * 1024 * 1024)) return;
    image.close();
    if (!QDir().mkdir(Path()) || !RunTool(Tool("mkfs.vfat"), {"-F", "32", image.fileName()})) return;
    if (!RunTool(Tool("fusefat"), {"-o", "rw+", image.fileName(), Path()})) return;
    for (int wait = 0; wait < 100 && !IsFuseMount(Path()); ++wait) QThread::msleep(50);
    mounted_ = IsFuseMount(Path());
  }
  ~FatMount() {
    // A file system still busy a moment after its last writer died is asked again.
    for (int attempt = 0; attempt < 50 && IsFuseMount(Path()); ++attempt) {
      if (!RunTool(Tool("fusermount"), {"-u", Path()})) QThread::msleep(100);
    }
  }
  FatMount(const FatMount&) = delete;
  FatMount& operator=(const FatMount&) = delete;

  bool Mounted() const { return mounted_; }
  QString Path() const { return files_.filePath("card"); }

 private:
  QTemporaryDir files_;
  bool mounted_ = false;
};

}  // namespace kestrune
