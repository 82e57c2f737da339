/*
 * Finds a start time whose page names are free. FreeStartTime passes the names ReadNames finds,
 * then those of the batch's other files, through one filter that collects the taken seconds in a
 * set; FirstFreeSecond then steps forward from the wanted time.
 */
#include "free_second.h"

#include <dirent.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "errors/usage_error.h"
#include "file_messages.h"
#include "file_status.h"

namespace kestrune {

void ReadNames(const QString& directory, const std::function<void(const QString& name)>& name) {
  // The unique_ptr closes the directory even when `name` throws, and calls nothing when opendir
  // failed.
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(SystemPath(directory).constData()), closedir);
  if (!entries) {
    if (errno == ENOENT) return;
    throw ArgumentsMeetFiles(file_messages::CannotListDirectory(directory, errno));
  }
  while (const dirent* entry = readdir(entries.get())) name(QFile::decodeName(entry->d_name));
}

QDateTime FirstFreeSecond(const QSet<QString>& takenSeconds, const QDateTime& from) {
  // With 10:00:00 and 10:00:01 taken, a start at 10:00:00 becomes 10:00:02.
  QDateTime second = from;
  while (takenSeconds.contains(OutputSecond(second))) second = second.addSecs(1);
  return second;
}

QDateTime FreeStartTime(const PageNames& pages, const QStringList& otherFiles) {
  QSet<QString> taken;
  const QString& extension = pages.extension;
  const auto take = [&](const QString& name) {
    // A page's name, or with answer pages an answer page's, takes its second.
    std::optional<QString> page = name;
    // An answer page takes its second even when its own page is gone.
    if (pages.answerPages && !ReadBatchPageName(name, pages.prefix, pages.count, extension)) {
      page = PageNameOfAnswer(name, extension);
    }
    if (!page) return;
    if (const std::optional<BatchPageName> read = ReadBatchPageName(*page, pages.prefix, pages.count, extension)) {
      taken.insert(read->second);
    }
  };
  ReadNames(pages.directory, take);
  // Directories are compared as text, so this one is made absolute and cleaned: "out" and "out/"
  // come out the same.
  const QString directory = QDir::cleanPath(
      QDir::current().absoluteFilePath(pages.directory.isEmpty() ? QStringLiteral(".") : pages.directory));
  for (const QString& path : otherFiles) {
    const QFileInfo file(path);
    if (file.absolutePath() == directory) take(file.fileName());
  }
  return FirstFreeSecond(taken, pages.startTime);
}

}  // namespace kestrune
