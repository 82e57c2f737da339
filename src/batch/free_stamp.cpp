/*
 * Moves a batch's start time on, second by second, until no page name in the output directory, nor
 * any of the other files given that would lie there, carries its stamp.
 */
#include "free_stamp.h"

#include <dirent.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "batch_messages.h"
#include "file_status.h"
#include "usage_error.h"

namespace kestrune {

void ReadNames(const QString& directory, const std::function<void(const QString& name)>& name) {
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(SystemPath(directory).constData()), closedir);
  if (!entries) {
    // A directory that does not exist holds no names, so no stamp is taken there; any other error
    // is thrown.
    if (errno == ENOENT) return;
    throw ArgumentsMeetFiles(batch_messages::CannotListDirectory(directory, errno));
  }
  while (const dirent* entry = readdir(entries.get())) name(QFile::decodeName(entry->d_name));
}

QDateTime FirstFreeSecond(const QSet<QString>& takenStamps, const QDateTime& from) {
  // With the stamps of `from` and of the second after it taken, the result is two seconds after
  // `from`.
  QDateTime second = from;
  while (takenStamps.contains(OutputStamp(second))) second = second.addSecs(1);
  return second;
}

QDateTime FreeStartTime(const BatchPlan& plan, const QStringList& otherFiles) {
  QSet<QString> taken;
  const auto take = [&](const QString& name) {
    if (const std::optional<BatchPageName> page = ReadBatchPageName(name, plan.namePrefix, plan.count)) {
      taken.insert(page->stamp);
    }
  };
  ReadNames(plan.directory, take);
  const QString directory = QDir::cleanPath(
      QDir::current().absoluteFilePath(plan.directory.isEmpty() ? QStringLiteral(".") : plan.directory));
  for (const QString& path : otherFiles) {
    const QFileInfo file(path);
    // The paths are compared as text, hence the absolute, cleaned form above; the file itself need
    // not exist.
    if (file.absolutePath() == directory) take(file.fileName());
  }
  return FirstFreeSecond(taken, plan.startTime);
}

}  // namespace kestrune
