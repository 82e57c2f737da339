#include "taken_names.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <utility>

#include "batch_messages.h"
#include "file_status.h"
#include "output_file.h"
#include "usage_error.h"

namespace kestrune {

namespace {

namespace text = batch_messages;

// Whether the name `path` itself is a directory: a link to one is not.
bool IsDirectoryName(const QString& path) {
  const std::optional<struct stat> status = NameStatusOf(path);
  return status && S_ISDIR(status->st_mode);
}

// The batch's file (a page or its answer page) that `fileName` names: its
// page index and its path.
std::optional<std::pair<std::int32_t, QString>> BatchFileNamed(const BatchPlan& plan, const QString& fileName) {
  const QString extension = ExtensionOf(plan.format);
  if (const std::optional<std::int32_t> page = BatchPageIndex(fileName, plan.startTime, plan.count, extension)) {
    return std::pair(*page, plan.PagePath(static_cast<std::size_t>(*page)));
  }
  if (!plan.answerPages) return std::nullopt;
  const std::optional<std::int32_t> answer = BatchAnswerIndex(fileName, plan.startTime, plan.count, extension);
  if (!answer) return std::nullopt;
  return std::pair(*answer, plan.AnswerPath(static_cast<std::size_t>(*answer)));
}

// The path of the first page whose name, or whose answer page's name, is
// taken, of all or only of those taken by a directory.
std::optional<QString> FirstTakenPage(const BatchPlan& plan, bool onlyDirectories) {
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(SystemPath(plan.directory).constData()), closedir);
  if (!entries) {
    if (errno == ENOENT) return std::nullopt;  // made later, empty then
    throw UsageError(text::CannotListDirectory(plan.directory, errno));
  }
  std::optional<std::pair<std::int32_t, QString>> first;
  while (const dirent* entry = readdir(entries.get())) {
    const auto file = BatchFileNamed(plan, QFile::decodeName(entry->d_name));
    // A page before its answer page.
    if (!file ||
        (first && std::pair(first->first, first->second.size()) <= std::pair(file->first, file->second.size()))) {
      continue;
    }
    if (onlyDirectories && !IsDirectoryName(file->second)) continue;
    first = file;
  }
  if (!first) return std::nullopt;
  return first->second;
}

}  // namespace

void CheckNamesFree(const BatchPlan& plan, const std::vector<QString>& otherFiles, bool overwrite) {
  if (const std::optional<QString> first = plan.writePages ? FirstTakenPage(plan, overwrite) : std::nullopt) {
    const QString& path = *first;
    if (IsDirectoryName(path)) throw UsageError(text::CannotCreate(path, EISDIR));
    throw UsageError(text::NameTaken(path));
  }
  if (overwrite) return;
  for (const QString& path : otherFiles) {
    if (OutputDestinationOf(path).target == OutputTarget::File && NameStatusOf(path)) {
      throw UsageError(text::NameTaken(path));
    }
  }
}

}  // namespace kestrune
