#include "taken_names.h"

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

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

// The first page whose name is taken, of all or only of those taken by a directory.
std::optional<std::int32_t> FirstTakenPage(const BatchPlan& plan, bool onlyDirectories) {
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(SystemPath(plan.directory).constData()), closedir);
  if (!entries) {
    if (errno == ENOENT) return std::nullopt;  // made later, empty then
    throw UsageError(text::CannotListDirectory(plan.directory, errno));
  }
  std::optional<std::int32_t> first;
  while (const dirent* entry = readdir(entries.get())) {
    const std::optional<std::int32_t> index =
        BatchPageIndex(QFile::decodeName(entry->d_name), plan.startTime, plan.count);
    if (!index || (first && *first <= *index)) continue;
    if (onlyDirectories && !IsDirectoryName(plan.PagePath(static_cast<std::size_t>(*index)))) continue;
    first = index;
  }
  return first;
}

}  // namespace

void CheckNamesFree(const BatchPlan& plan, const std::vector<QString>& otherFiles, bool overwrite) {
  if (const std::optional<std::int32_t> first = plan.writePages ? FirstTakenPage(plan, overwrite) : std::nullopt) {
    const QString path = plan.PagePath(static_cast<std::size_t>(*first));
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
